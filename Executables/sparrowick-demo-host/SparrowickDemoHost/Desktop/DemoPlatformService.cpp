#include <SparrowickDemoHost/Desktop/DemoPlatformService.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <algorithm>
#include <cstdlib>

namespace SparrowickDemoHost {

namespace {

using namespace DravixPlatformService;

/// 2100-01-01: the demo key never expires on its own.
constexpr Platform::Foundation::Date keyExpiry = Platform::Foundation::Date::fromTimeIntervalSince1970(4102444800.0);

} // namespace

DemoPlatformService::DemoPlatformService(Environment environment) : environment_(std::move(environment)) {}

DemoPlatformService::~DemoPlatformService() {
    std::lock_guard lock(mutex_);
    for (const auto& change : changes_) {
        change.finish();
    }
}

std::optional<std::string> DemoPlatformService::processEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

std::vector<Agreement> DemoPlatformService::demoAgreements() {
    const auto effective = Platform::Foundation::Date::fromTimeIntervalSince1970(1735689600.0); // 2025-01-01
    return {
        {"demo-terms-1", Agreement::Kind::termsOfUse, "Assistant Terms of Use (demo)",
         "The demo host's stand-in terms: nothing here binds anyone.", effective},
        {"demo-privacy-1", Agreement::Kind::privacyPolicy, "Assistant Privacy Policy (demo)",
         "The demo host's stand-in policy: chats go only to the model server you configured.", effective},
    };
}

PlatformAccessToken DemoPlatformService::accessToken() {
    const auto key = environment_(keyVariable);
    if (!key || key->empty()) {
        throw RuvoHarness::APIError::authentication("No API key: set RUVO_GATEWAY_API_KEY");
    }
    return {*key, keyExpiry};
}

PlatformAccessToken DemoPlatformService::renewAccessToken(const PlatformAccessToken& refused) {
    auto token = accessToken();
    if (token.value == refused.value) {
        throw RuvoHarness::APIError::authentication("The model server refused the key in RUVO_GATEWAY_API_KEY");
    }
    return token;
}

AgreementsState DemoPlatformService::agreementsState() {
    std::lock_guard lock(mutex_);
    return accepted_ ? AgreementsState::accepted() : AgreementsState::pending(demoAgreements());
}

AgreementAcceptance DemoPlatformService::acceptAgreements(const std::vector<std::string>& agreementIDs) {
    for (const auto& agreement : demoAgreements()) {
        if (std::ranges::find(agreementIDs, agreement.id) == agreementIDs.end()) {
            return AgreementAcceptance::agreementsChanged;
        }
    }
    std::lock_guard lock(mutex_);
    accepted_ = true;
    return AgreementAcceptance::accepted;
}

CreditBalances DemoPlatformService::creditBalances() {
    const auto hundred = Platform::Foundation::Decimal(100);
    return {hundred, hundred, {{"demo-credits", hundred, hundred, std::nullopt}}};
}

WinterCampaignRegistration DemoPlatformService::registerForWinterCampaign() {
    return WinterCampaignRegistration::closed;
}

Platform::Foundation::URL DemoPlatformService::autologinLink(AutologinPage) {
    // A reserved name: the demo has no web site to sign in to.
    return *Platform::Foundation::URL::parse("https://sparrowick-demo.invalid/holiday-gift");
}

CredentialChanges DemoPlatformService::credentialChanges() {
    auto parts = CredentialChanges::makeStream();
    std::lock_guard lock(mutex_);
    changes_.push_back(parts.continuation);
    return std::move(parts.stream);
}

} // namespace SparrowickDemoHost
