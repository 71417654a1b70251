#pragma once

#include <DravixPlatformService/AgreementAcceptance.hpp>
#include <DravixPlatformService/AgreementsState.hpp>
#include <DravixPlatformService/AutologinPage.hpp>
#include <DravixPlatformService/CreditBalances.hpp>
#include <DravixPlatformService/PlatformAccessToken.hpp>
#include <DravixPlatformService/WinterCampaignRegistration.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Foundation/URL.hpp>

#include <string>
#include <variant>
#include <vector>

namespace DravixPlatformService {

/// Notifications that the installation's sign-in credential changed; the elements carry nothing.
using CredentialChanges = Platform::Concurrency::AsyncStream<std::monostate>;

/// The account platform as the rest of the system uses it. Every failure is a `DravixPlatformError`.
class DravixPlatformServiceType {
public:
    virtual ~DravixPlatformServiceType() = default;

    [[nodiscard]] virtual PlatformAccessToken accessToken() = 0;
    /// A token other than `refused`, compared by `value` alone; `refused`'s expiration date is ignored.
    [[nodiscard]] virtual PlatformAccessToken renewAccessToken(const PlatformAccessToken& refused) = 0;
    [[nodiscard]] virtual AgreementsState agreementsState() = 0;
    [[nodiscard]] virtual AgreementAcceptance acceptAgreements(const std::vector<std::string>& agreementIDs) = 0;
    [[nodiscard]] virtual CreditBalances creditBalances() = 0;
    [[nodiscard]] virtual WinterCampaignRegistration registerForWinterCampaign() = 0;
    [[nodiscard]] virtual Platform::Foundation::URL autologinLink(AutologinPage page) = 0;
    /// A new sequence from the host on every call.
    [[nodiscard]] virtual CredentialChanges credentialChanges() = 0;
};

} // namespace DravixPlatformService
