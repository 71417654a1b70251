#include "PlatformStub.hpp"

#include <DravixPlatformService/DravixPlatformService.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>

namespace DravixPlatformService {
namespace {

using Platform::Concurrency::Task;
using Testing::FixedDate;
using Testing::PlatformStub;
using Testing::RecordingLogSink;
using Testing::Reply;

constexpr double now1970 = 1709283907;
const std::string exchangePath = "account/v1/tokens/dxa/exchange";
const std::string pendingPath = "terms/v1/pending-agreements";
const std::string acceptPath = "terms/v1/agreement-acceptances";
const std::string campaignPath = "account/v1/identities/sign-up-winter-campaign";

Reply tokenReply(const std::string& value, int lifetime = 60) {
    return {200, R"({"data":{"accessToken":")" + value + R"(","expiresIn":)" + std::to_string(lifetime) + "}}"};
}
const Reply noneP{200, R"({"data":[]})"};
const Reply oneP{200, R"({"data":[{"type":"ai-terms-of-use","id":"t1","title":"T","content":"C","effectiveDate":1}]})"};

/// The host's credential, changeable by the test, counting its reads.
class HostCredential {
public:
    void set(std::optional<std::string> value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    std::optional<std::string> read() {
        std::lock_guard lock(mutex_);
        ++reads_;
        changed_.notify_all();
        return value_;
    }
    void waitForReads(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return reads_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> value_ = "cred-1"; // guarded by mutex_
    int reads_ = 0;                               // guarded by mutex_
};

std::string describe(const std::function<void()>& operation) {
    try {
        operation();
        return "ok";
    } catch (const DravixPlatformError& error) {
        return error.description();
    }
}

class DravixPlatformServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<FixedDate> date = std::make_shared<FixedDate>(now1970);
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    std::shared_ptr<HostCredential> credential = std::make_shared<HostCredential>();
    PlatformStub stub;
    DravixPlatformService service{Testing::makeAPI(stub.host(), date, sink), [c = credential] { return c->read(); },
                                  [] { return CredentialChanges::makeStream().stream; }};
};

TEST_F(DravixPlatformServiceTest, ConcurrentCallersShareOneExchange) {
    stub.on(exchangePath, {tokenReply("a")});
    stub.hold(exchangePath);
    Task<PlatformAccessToken> first([&] { return service.accessToken(); });
    stub.waitForRequests(exchangePath, 1);
    Task<PlatformAccessToken> second([&] { return service.renewAccessToken({"older", {}}); });
    credential->waitForReads(2);
    stub.release();
    EXPECT_EQ(first.value().value, "a");
    EXPECT_EQ(second.value(), first.value());
    EXPECT_EQ(stub.count(exchangePath), 1u);
}

TEST_F(DravixPlatformServiceTest, ACachedTokenIsReusedUntilItsExpiryAndRenewedByValue) {
    stub.on(exchangePath, {tokenReply("a"), tokenReply("b"), tokenReply("c")});
    const auto a = service.accessToken();
    date->set(now1970 + 59.5);
    EXPECT_EQ(service.accessToken(), a);
    EXPECT_EQ(service.renewAccessToken({"someone else's", {}}), a);
    EXPECT_EQ(stub.count(exchangePath), 1u);

    date->set(now1970 + 60); // due exactly at its expiration date
    const auto b = service.accessToken();
    EXPECT_EQ(b.value, "b");
    EXPECT_EQ(b.expirationDate, Platform::Foundation::Date::fromTimeIntervalSince1970(now1970 + 120));

    // The refused token names only its value; its date is ignored.
    EXPECT_EQ(service.renewAccessToken({"b", Platform::Foundation::Date::fromTimeIntervalSince1970(0)}).value, "c");
    EXPECT_EQ(stub.count(exchangePath), 3u);
}

TEST_F(DravixPlatformServiceTest, AFailedExchangeCachesNothing) {
    stub.on(exchangePath, {{400, R"({"errors":[{"code":"credential.unknown"}]})"}, tokenReply("a")});
    EXPECT_EQ(describe([&] { (void)service.accessToken(); }), "credentialUnknown");
    EXPECT_EQ(service.accessToken().value, "a");
    EXPECT_EQ(stub.count(exchangePath), 2u);
}

TEST_F(DravixPlatformServiceTest, ANewOrMissingCredentialDropsTheSession) {
    stub.on(exchangePath, {tokenReply("a"), tokenReply("b"), tokenReply("c")});
    stub.on(pendingPath, {noneP});
    EXPECT_TRUE(service.agreementsState().isAccepted());
    EXPECT_TRUE(service.agreementsState().isAccepted());
    EXPECT_EQ(stub.count(pendingPath), 1u);

    credential->set("cred-2");
    EXPECT_TRUE(service.agreementsState().isAccepted());
    EXPECT_EQ(stub.count(pendingPath), 2u);
    EXPECT_EQ(stub.count(exchangePath), 2u);
    EXPECT_EQ(stub.requests().back().authorization, "Bearer b");

    for (const std::optional<std::string>& missing : {std::optional<std::string>(), std::optional<std::string>("")}) {
        credential->set(missing);
        EXPECT_EQ(describe([&] { (void)service.accessToken(); }), "credentialMissing");
        EXPECT_EQ(describe([&] { (void)service.agreementsState(); }), "credentialMissing");
    }
    credential->set("cred-2");
    EXPECT_EQ(service.accessToken().value, "c");
}

TEST_F(DravixPlatformServiceTest, ARefusedTokenIsRenewedOnceThenTheCallFails) {
    stub.on(exchangePath, {tokenReply("a"), tokenReply("b"), tokenReply("c")});
    stub.on(pendingPath, {{401, ""}, oneP});
    EXPECT_EQ(service.agreementsState().pendingAgreements().size(), 1u);
    EXPECT_EQ(stub.count(exchangePath), 2u);
    EXPECT_TRUE(sink->lines().empty());

    stub.on(pendingPath, {{401, ""}});
    EXPECT_EQ(describe([&] { (void)service.agreementsState(); }), "unexpectedResponse(statusCode: 401)");
    EXPECT_EQ(stub.count(exchangePath), 3u);
    EXPECT_EQ(stub.count(pendingPath), 4u);
    EXPECT_EQ(sink->lines(),
              (std::vector<std::string>{
                  "DravixPlatform|error|Request pending agreements failed: unexpectedResponse(statusCode: 401)"}));
    EXPECT_EQ(service.accessToken().value, "c"); // the renewed token stays cached
}

TEST_F(DravixPlatformServiceTest, OnlyAnAcceptedAcceptanceIsRemembered) {
    stub.on(exchangePath, {tokenReply("a")});
    stub.on(pendingPath, {oneP});
    for (const auto& [status, body] :
         std::vector<std::pair<int, std::string>>{{202, ""}, {409, R"({"errors":[{"code":"agreements.changed"}]})"}}) {
        stub.on(acceptPath, {{status, body}});
        (void)service.acceptAgreements({"t1"});
        EXPECT_FALSE(service.agreementsState().isAccepted());
    }
    EXPECT_EQ(stub.count(pendingPath), 2u);
    stub.on(acceptPath, {{201, ""}});
    EXPECT_EQ(service.acceptAgreements({"t1"}), AgreementAcceptance::accepted);
    EXPECT_TRUE(service.agreementsState().isAccepted());
    EXPECT_EQ(stub.count(pendingPath), 2u);
}

TEST_F(DravixPlatformServiceTest, TheCampaignIsTriedOnceMoreOnlyOn503) {
    stub.on(exchangePath, {tokenReply("a")});
    stub.on(campaignPath, {{503, ""}, {204, ""}});
    EXPECT_EQ(service.registerForWinterCampaign(), WinterCampaignRegistration::registered);
    EXPECT_EQ(stub.count(campaignPath), 2u);
    stub.on(campaignPath, {{503, ""}});
    EXPECT_EQ(describe([&] { (void)service.registerForWinterCampaign(); }), "unexpectedResponse(statusCode: 503)");
    EXPECT_EQ(stub.count(campaignPath), 4u);
    stub.on(campaignPath, {{500, ""}});
    EXPECT_EQ(describe([&] { (void)service.registerForWinterCampaign(); }), "unexpectedResponse(statusCode: 500)");
    EXPECT_EQ(stub.count(campaignPath), 5u);
}

TEST_F(DravixPlatformServiceTest, TheAutologinPathNeverTouchesTheToken) {
    stub.on("account/v1/autologin/exchange", {{200, R"({"data":{"accessToken":"grant"}})"}});
    stub.on("account/v1/autologin/links", {{401, ""}});
    EXPECT_EQ(describe([&] { (void)service.autologinLink(AutologinPage::quorviHolidayGift); }),
              "unexpectedResponse(statusCode: 401)");
    stub.on("account/v1/autologin/links", {{201, R"({"data":{"link":"https://q.example/g"}})"}});
    EXPECT_EQ(service.autologinLink(AutologinPage::quorviHolidayGift).absoluteString(), "https://q.example/g");
    EXPECT_EQ(stub.count(exchangePath), 0u);
}

/// Runs `body` in a task that is cancelled before `body` starts.
template <typename Body> std::string inCancelledTask(Body body) {
    std::promise<void> cancelled;
    auto ready = cancelled.get_future().share();
    Task<std::string> task([ready, body] {
        ready.wait();
        return describe(body);
    });
    task.cancel();
    cancelled.set_value();
    return task.value();
}

TEST_F(DravixPlatformServiceTest, ACancelledCallerSendsNothing) {
    stub.on(exchangePath, {tokenReply("a")});
    (void)service.accessToken();
    const auto before = stub.requests().size();
    EXPECT_EQ(inCancelledTask([&] { (void)service.creditBalances(); }), "network(URLError(cancelled))");
    EXPECT_EQ(inCancelledTask([&] { (void)service.autologinLink(AutologinPage::quorviHolidayGift); }),
              "network(URLError(cancelled))");
    credential->set(std::nullopt);
    EXPECT_EQ(inCancelledTask([&] { (void)service.accessToken(); }), "network(URLError(cancelled))");
    credential->set("cred-1");
    EXPECT_EQ(service.accessToken().value, "a"); // the session was kept
    EXPECT_EQ(stub.requests().size(), before);
}

TEST_F(DravixPlatformServiceTest, ACancelledWaiterLeavesWhileTheExchangeRunsOnAndIsStored) {
    stub.on(exchangePath, {tokenReply("a"), tokenReply("b")});
    stub.hold(exchangePath);
    Task<std::string> waiter([&] { return describe([&] { (void)service.accessToken(); }); });
    stub.waitForRequests(exchangePath, 1);
    waiter.cancel();
    EXPECT_EQ(waiter.value(), "network(URLError(cancelled))");
    stub.release();
    EXPECT_EQ(service.accessToken().value, "a");
    EXPECT_EQ(stub.count(exchangePath), 1u);
}

} // namespace
} // namespace DravixPlatformService
