#pragma once

#include <DravixPlatformService/DravixPlatformServiceType.hpp>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SparrowickDemoHost {

/// The stand-in host's account platform: the bearer key is the environment's RUVO_GATEWAY_API_KEY, the terms and
/// the privacy policy wait for acceptance until the user accepts them in the window (kept in memory only), and the
/// other members answer fixed demo values. Safe to call from any thread.
class DemoPlatformService final : public DravixPlatformService::DravixPlatformServiceType {
public:
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;

    static constexpr std::string_view keyVariable = "RUVO_GATEWAY_API_KEY";

    /// `environment` is read on every token request; by default the process's environment.
    explicit DemoPlatformService(Environment environment = processEnvironment);
    ~DemoPlatformService() override;
    DemoPlatformService(const DemoPlatformService&) = delete;
    DemoPlatformService& operator=(const DemoPlatformService&) = delete;

    [[nodiscard]] static std::optional<std::string> processEnvironment(std::string_view name);
    /// The two demo agreements, terms first.
    [[nodiscard]] static std::vector<DravixPlatformService::Agreement> demoAgreements();

    /// Throws `RuvoHarness::APIError::authentication` without a (non-empty) key.
    [[nodiscard]] DravixPlatformService::PlatformAccessToken accessToken() override;
    /// The same key: there is no other. When the gateway refused that very key, an authentication error.
    [[nodiscard]] DravixPlatformService::PlatformAccessToken
    renewAccessToken(const DravixPlatformService::PlatformAccessToken& refused) override;
    [[nodiscard]] DravixPlatformService::AgreementsState agreementsState() override;
    /// Accepts when `agreementIDs` names both pending agreements; otherwise they changed under the caller.
    [[nodiscard]] DravixPlatformService::AgreementAcceptance
    acceptAgreements(const std::vector<std::string>& agreementIDs) override;
    [[nodiscard]] DravixPlatformService::CreditBalances creditBalances() override;
    [[nodiscard]] DravixPlatformService::WinterCampaignRegistration registerForWinterCampaign() override;
    [[nodiscard]] Platform::Foundation::URL autologinLink(DravixPlatformService::AutologinPage page) override;
    /// Never yields: the demo's credential does not change. Finished when the service goes.
    [[nodiscard]] DravixPlatformService::CredentialChanges credentialChanges() override;

private:
    Environment environment_;
    std::mutex mutex_;
    bool accepted_ = false;                                                       // guarded by mutex_
    std::vector<DravixPlatformService::CredentialChanges::Continuation> changes_; // guarded by mutex_
};

} // namespace SparrowickDemoHost
