// Account platform answers: any status and body give a result or a platform failure and nothing else; amounts
// read back from their own text; an acceptance or sign-up result only comes with its own statuses.
#include "FuzzCheck.hpp"

#include <DravixPlatformService/PlatformAPI.hpp>

#include <Platform/OSLog/LogSink.hpp>

#include <charconv>
#include <stdexcept>

namespace {

using namespace DravixPlatformService;
using namespace Platform::NetLink;

class DroppingSink final : public Platform::OSLog::LogSink {
public:
    bool isEnabled(std::string_view, std::string_view, Platform::OSLog::LogType) const override { return false; }
    void write(const Platform::OSLog::LogEntry&) override {}
};

/// Answers every request with the fuzzed status and body, refusing statuses outside 200-299 as the default
/// validator does.
class CannedService final : public NetLinkServiceType {
public:
    CannedService(int status, std::string body) : status_(status), body_(std::move(body)) {}
    NetLinkResponse data(const NetLinkRequest&, const RequestConfigurator&, const DataReceiver&) override {
        NetLinkResponse response{status_, body_};
        URLSessionNetLinkService::defaultValidator(response);
        return response;
    }
    Platform::Foundation::URL download(const NetLinkRequest&, const RequestConfigurator&) override {
        throw std::logic_error("the platform answers never download");
    }

private:
    int status_;
    std::string body_;
};

void checkAmount(const Platform::Foundation::Decimal& amount) {
    RUVO_FUZZ_CHECK(Platform::Foundation::Decimal::parse(amount.description()) == amount);
}

template <typename Operation> void run(Operation operation) {
    try {
        operation();
    } catch (const DravixPlatformError&) {
    } catch (const PlatformAPI::Unauthorized&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RuvoFuzz::TwoParts input(RuvoFuzz::text(data, size));
    int status = 200;
    std::from_chars(input.first.data(), input.first.data() + input.first.size(), status);
    const PlatformAPI api(
        Configuration{*Platform::Foundation::URL::parse("https://platform.example/"), "app"},
        std::make_shared<CannedService>(status, std::string(input.second)),
        [] { return Platform::Foundation::Date(0); },
        std::make_shared<Platform::OSLog::Logger>("fuzz", "DravixPlatform", std::make_shared<DroppingSink>()));
    const PlatformAccessToken token{"t", Platform::Foundation::Date(0)};
    run([&] { (void)api.exchange("c"); });
    run([&] { (void)api.pendingAgreements(token); });
    run([&] {
        const auto balances = api.creditBalances(token);
        checkAmount(balances.totalAvailable);
        checkAmount(balances.totalInitial);
        for (const auto& balance : balances.balances) {
            checkAmount(balance.available);
            checkAmount(balance.initial);
        }
    });
    run([&] {
        const auto acceptance = api.acceptAgreements({"a"}, token);
        RUVO_FUZZ_CHECK(acceptance == AgreementAcceptance::accepted     ? status == 201
                        : acceptance == AgreementAcceptance::inProgress ? status == 202
                                                                        : status == 409);
    });
    run([&] {
        const auto registration = api.registerForWinterCampaign(token);
        RUVO_FUZZ_CHECK(registration == WinterCampaignRegistration::registered         ? status == 204
                        : registration == WinterCampaignRegistration::emailNotVerified ? status == 422
                                                                                       : status == 409);
    });
    run([&] { (void)api.autologinGrant("c"); });
    run([&] {
        (void)api.autologinLink(AutologinPage::quorviHolidayGift, "g");
        RUVO_FUZZ_CHECK(status == 201);
    });
    return 0;
}
