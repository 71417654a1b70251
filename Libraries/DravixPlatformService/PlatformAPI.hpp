#pragma once

#include <DravixPlatformService/Agreement.hpp>
#include <DravixPlatformService/AgreementAcceptance.hpp>
#include <DravixPlatformService/AutologinPage.hpp>
#include <DravixPlatformService/Configuration.hpp>
#include <DravixPlatformService/CreditBalances.hpp>
#include <DravixPlatformService/DravixPlatformError.hpp>
#include <DravixPlatformService/PlatformAccessToken.hpp>
#include <DravixPlatformService/WinterCampaignRegistration.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/NetLink/NetLinkService.hpp>
#include <Platform/OSLog/Logger.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DravixPlatformService {

/// The platform's JSON key for the sign-in credential in the exchange and grant bodies.
inline constexpr std::string_view credentialKey = "credential";
/// The platform's error code for a sign-in credential it does not know.
inline constexpr std::string_view unknownCredentialCode = "credential.unknown";

/// The current wall-clock time; tests inject a fixed one.
using DateSource = std::function<Platform::Foundation::Date()>;

/// The account platform's HTTP interface: one request per operation, answers decoded into the platform records,
/// every failure a `DravixPlatformError` (logged) or, for a refused bearer token, `Unauthorized` (not logged).
/// Immutable; copies share the request service. Credentials and tokens go only to an https host, or to plain http
/// on a loopback address.
class PlatformAPI {
public:
    /// The platform refused the bearer token of the request named here.
    class Unauthorized final : public Platform::Core::Error {
    public:
        explicit Unauthorized(std::string requestName) : requestName(std::move(requestName)) {}
        [[nodiscard]] std::string description() const override { return "Unauthorized(" + requestName + ")"; }
        std::string requestName;
    };

    PlatformAPI(Configuration configuration, std::shared_ptr<Platform::NetLink::NetLinkServiceType> netLinkService,
                DateSource now = Platform::Foundation::Date::now,
                std::shared_ptr<Platform::OSLog::Logger> logger = defaultLogger());

    [[nodiscard]] PlatformAccessToken exchange(const std::string& credential) const;
    [[nodiscard]] std::vector<Agreement> pendingAgreements(const PlatformAccessToken& token) const;
    [[nodiscard]] AgreementAcceptance acceptAgreements(const std::vector<std::string>& agreementIDs,
                                                       const PlatformAccessToken& token) const;
    [[nodiscard]] CreditBalances creditBalances(const PlatformAccessToken& token) const;
    [[nodiscard]] WinterCampaignRegistration registerForWinterCampaign(const PlatformAccessToken& token) const;
    [[nodiscard]] std::string autologinGrant(const std::string& credential) const;
    [[nodiscard]] Platform::Foundation::URL autologinLink(AutologinPage page, const std::string& grant) const;

    /// Writes "Request <name> failed: <error>" at level error in the category "DravixPlatform".
    void logFailure(std::string_view requestName, const DravixPlatformError& error) const;

    [[nodiscard]] const Configuration& configuration() const { return configuration_; }
    [[nodiscard]] const DateSource& now() const { return now_; }

    [[nodiscard]] static std::shared_ptr<Platform::OSLog::Logger> defaultLogger();

private:
    struct Call;

    Configuration configuration_;
    std::shared_ptr<Platform::NetLink::NetLinkServiceType> netLinkService_;
    DateSource now_;
    std::shared_ptr<Platform::OSLog::Logger> logger_;
};

} // namespace DravixPlatformService
