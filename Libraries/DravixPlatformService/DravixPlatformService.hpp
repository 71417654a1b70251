#pragma once

#include <DravixPlatformService/Configuration.hpp>
#include <DravixPlatformService/DravixPlatformServiceType.hpp>
#include <DravixPlatformService/PlatformAPI.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace DravixPlatformService {

/// The account platform client, an actor: it exchanges the host's sign-in credential for a bearer token, caches
/// and renews it (one exchange in flight per credential, joined by every caller), renews a refused token once,
/// and remembers for the credential that the agreements are accepted. Everything it keeps is in memory.
class DravixPlatformService final : public DravixPlatformServiceType {
public:
    using Configuration = ::DravixPlatformService::Configuration;
    /// The host's credential for this installation; absent or empty when it has none. Callable from any thread.
    using CredentialReader = std::function<std::optional<std::string>()>;
    using CredentialChangesMaker = std::function<CredentialChanges()>;

    /// Sends through `Platform::HTTP` with a session that keeps nothing on disk.
    DravixPlatformService(Configuration configuration, CredentialReader credential,
                          CredentialChangesMaker credentialChanges);
    DravixPlatformService(PlatformAPI api, CredentialReader credential, CredentialChangesMaker credentialChanges);
    ~DravixPlatformService() override;

    [[nodiscard]] PlatformAccessToken accessToken() override;
    [[nodiscard]] PlatformAccessToken renewAccessToken(const PlatformAccessToken& refused) override;
    [[nodiscard]] AgreementsState agreementsState() override;
    [[nodiscard]] AgreementAcceptance acceptAgreements(const std::vector<std::string>& agreementIDs) override;
    [[nodiscard]] CreditBalances creditBalances() override;
    [[nodiscard]] WinterCampaignRegistration registerForWinterCampaign() override;
    [[nodiscard]] Platform::Foundation::URL autologinLink(AutologinPage page) override;
    [[nodiscard]] CredentialChanges credentialChanges() override;

private:
    struct State;

    PlatformAPI api_;
    CredentialReader readCredential_;
    CredentialChangesMaker makeCredentialChanges_;
    /// Shared with the exchange tasks, which store their token even after their caller left.
    std::shared_ptr<State> state_;
};

} // namespace DravixPlatformService
