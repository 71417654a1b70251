#include "PlatformStub.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace DravixPlatformService {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::Decimal;
using Platform::Foundation::URL;
using Testing::FixedDate;
using Testing::PlatformStub;
using Testing::RecordingLogSink;
using Testing::Reply;

constexpr double apiNow1970 = 1709283907; // 2024-03-01 09:05:07 UTC

const PlatformAccessToken token{"tok-1", Date::fromTimeIntervalSince1970(apiNow1970 + 60)};

std::string text(AgreementAcceptance value) {
    const char* names[] = {"accepted", "inProgress", "agreementsChanged", "emailInUse"};
    return names[static_cast<int>(value)];
}
std::string text(WinterCampaignRegistration value) {
    const char* names[] = {"registered", "closed", "emailInUse", "emailNotVerified"};
    return names[static_cast<int>(value)];
}

/// Runs an operation and names its outcome: the result, "error:<description>" or "unauthorized:<request name>".
std::string outcome(const std::function<std::string()>& operation) {
    try {
        return operation();
    } catch (const PlatformAPI::Unauthorized& refused) {
        return "unauthorized:" + refused.requestName;
    } catch (const DravixPlatformError& error) {
        return "error:" + error.description();
    }
}

class PlatformAPITest : public ::testing::Test {
protected:
    std::shared_ptr<FixedDate> date = std::make_shared<FixedDate>(apiNow1970);
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    PlatformStub stub;
    PlatformAPI api = Testing::makeAPI(stub.host(), date, sink);
};

TEST_F(PlatformAPITest, EachOperationSendsItsMethodPathBodyAndAuthorization) {
    stub.on("account/v1/tokens/dxa/exchange", {{200, R"({"data":{"accessToken":"a","expiresIn":5}})"}});
    stub.on("terms/v1/pending-agreements", {{200, R"({"data":[]})"}});
    stub.on("terms/v1/agreement-acceptances", {{201, ""}});
    stub.on("entitlement/v1/ai/credits/balances",
            {{200, R"({"data":{"balances":[],"totalAvailable":{"amount":"0"},"totalInitialAmount":{"amount":"0"}}})"}});
    stub.on("account/v1/identities/sign-up-winter-campaign", {{204, ""}});
    stub.on("account/v1/autologin/exchange", {{200, R"({"data":{"accessToken":"grant-9"}})"}});
    stub.on("account/v1/autologin/links", {{201, R"({"data":{"link":"https://quorvi.example/gift"}})"}});

    (void)api.exchange("cred-1");
    (void)api.pendingAgreements(token);
    (void)api.acceptAgreements({"b", "a"}, token);
    (void)api.creditBalances(token);
    (void)api.registerForWinterCampaign(token);
    EXPECT_EQ(api.autologinGrant("cred-1"), "grant-9");
    EXPECT_EQ(api.autologinLink(AutologinPage::quorviHolidayGift, "grant-9").absoluteString(),
              "https://quorvi.example/gift");

    const std::vector<Testing::RecordedRequest> expected = {
        {"POST", "/api/account/v1/tokens/dxa/exchange", "", R"({"credential":"cred-1","applicationId":"app-1"})"},
        {"GET", "/api/terms/v1/pending-agreements", "Bearer tok-1", ""},
        {"POST", "/api/terms/v1/agreement-acceptances", "Bearer tok-1", R"({"agreementIds":["b","a"]})"},
        {"GET", "/api/entitlement/v1/ai/credits/balances", "Bearer tok-1", ""},
        {"POST", "/api/account/v1/identities/sign-up-winter-campaign", "Bearer tok-1", ""},
        {"POST", "/api/account/v1/autologin/exchange", "", R"({"applicationId":"app-1","credential":"cred-1"})"},
        {"POST", "/api/account/v1/autologin/links", "Bearer grant-9",
         R"({"page":"quorvi-website:dravix-holiday-gift"})"},
    };
    const auto requests = stub.requests();
    ASSERT_EQ(requests.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(requests[i].method, expected[i].method) << i;
        EXPECT_EQ(requests[i].path, expected[i].path) << i;
        EXPECT_EQ(requests[i].authorization, expected[i].authorization) << i;
        EXPECT_EQ(requests[i].body, expected[i].body) << i;
    }
    EXPECT_TRUE(sink->lines().empty());
}

TEST_F(PlatformAPITest, StatusesAndCodesMapAsThePlatformDefinesThem) {
    const std::string changed = R"({"errors":[{"code":"other"},{"code":"agreements.changed"}]})";
    const std::string emailInUse = R"({"errors":[{"code":"customer.emailInUse"}]})";
    struct Case {
        std::string operation;
        Reply reply;
        std::string expected;
        bool logged;
    };
    const Case cases[] = {
        {"accept", {201, ""}, "accepted", false},
        {"accept", {202, ""}, "inProgress", false},
        {"accept", {200, ""}, "error:unexpectedResponse(statusCode: 200)", true},
        {"accept", {409, changed}, "agreementsChanged", false},
        {"accept", {409, emailInUse}, "emailInUse", false},
        {"accept", {409, ""}, "error:unexpectedResponse(statusCode: 409)", true},
        {"accept", {409, "not json"}, "error:unexpectedResponse(statusCode: 409)", true},
        {"accept", {409, R"({"errors":"wrong shape"})"}, "error:unexpectedResponse(statusCode: 409)", true},
        {"accept", {422, emailInUse}, "error:unexpectedResponse(statusCode: 422)", true},
        {"accept", {401, ""}, "unauthorized:agreement acceptance", false},
        {"campaign", {204, ""}, "registered", false},
        {"campaign", {200, ""}, "error:unexpectedResponse(statusCode: 200)", true},
        {"campaign", {409, R"({"errors":[{"code":"campaign.closed"}]})"}, "closed", false},
        {"campaign", {409, R"({"params":{"reason":"campaign.closed"}})"}, "closed", false},
        {"campaign", {409, emailInUse}, "emailInUse", false},
        {"campaign",
         {422, R"({"errors":[{}],"params":{"reason":"identity.emailNotVerified"}})"},
         "emailNotVerified",
         false},
        {"campaign",
         {409, R"({"errors":[{"code":"identity.emailNotVerified"}]})"},
         "error:unexpectedResponse(statusCode: 409)",
         true},
        {"campaign", {503, ""}, "error:unexpectedResponse(statusCode: 503)", true},
        {"campaign", {401, ""}, "unauthorized:winter campaign registration", false},
        {"pending", {401, ""}, "unauthorized:pending agreements", false},
        {"balances", {401, ""}, "unauthorized:credit balances", false},
        {"exchange", {401, ""}, "error:unexpectedResponse(statusCode: 401)", true},
        {"exchange", {400, R"({"errors":[{"code":"credential.unknown"}]})"}, "error:credentialUnknown", true},
        {"exchange",
         {400, R"({"errors":[{"code":"credential.Unknown"}]})"},
         "error:unexpectedResponse(statusCode: 400)",
         true},
        {"exchange", {400, ""}, "error:unexpectedResponse(statusCode: 400)", true},
        {"exchange",
         {200, R"({"data":{"accessToken":7,"expiresIn":5}})"},
         "error:unexpectedResponse(statusCode: 200)",
         true},
        {"grant", {401, ""}, "error:unexpectedResponse(statusCode: 401)", true},
        {"link", {201, R"({"data":{"link":"https://q.example/x"}})"}, "https://q.example/x", false},
        {"link", {201, R"({"data":{"link":"HTTPS://q.example/x"}})"}, "HTTPS://q.example/x", false},
        {"link", {201, R"({"data":{"link":"http://q.example/x"}})"}, "error:unexpectedResponse(statusCode: 201)", true},
        {"link",
         {200, R"({"data":{"link":"https://q.example/x"}})"},
         "error:unexpectedResponse(statusCode: 200)",
         true},
        {"link", {201, R"({"data":{"link":"not a url"}})"}, "error:unexpectedResponse(statusCode: 201)", true},
        {"link", {401, ""}, "error:unexpectedResponse(statusCode: 401)", true},
    };
    const std::map<std::string, std::pair<std::string, std::function<std::string()>>> operations = {
        {"accept", {"terms/v1/agreement-acceptances", [&] { return text(api.acceptAgreements({"a"}, token)); }}},
        {"campaign",
         {"account/v1/identities/sign-up-winter-campaign", [&] { return text(api.registerForWinterCampaign(token)); }}},
        {"pending",
         {"terms/v1/pending-agreements", [&] { return std::to_string(api.pendingAgreements(token).size()); }}},
        {"balances",
         {"entitlement/v1/ai/credits/balances",
          [&] { return api.creditBalances(token).totalAvailable.description(); }}},
        {"exchange", {"account/v1/tokens/dxa/exchange", [&] { return api.exchange("c").value; }}},
        {"grant", {"account/v1/autologin/exchange", [&] { return api.autologinGrant("c"); }}},
        {"link",
         {"account/v1/autologin/links",
          [&] { return api.autologinLink(AutologinPage::quorviHolidayGift, "g").absoluteString(); }}},
    };
    const std::map<std::string, std::string> requestNames = {
        {"accept", "agreement acceptance"}, {"campaign", "winter campaign registration"},
        {"exchange", "exchange"},           {"grant", "autologin grant"},
        {"link", "autologin link"},         {"pending", "pending agreements"},
        {"balances", "credit balances"}};
    for (const auto& c : cases) {
        const auto& [path, run] = operations.at(c.operation);
        stub.on(path, {c.reply});
        const auto before = sink->lines().size();
        EXPECT_EQ(outcome(run), c.expected) << c.operation << " " << c.reply.status << " " << c.reply.body;
        const auto lines = sink->lines();
        ASSERT_EQ(lines.size() - before, c.logged ? 1u : 0u) << c.operation << " " << c.reply.status;
        if (c.logged) {
            EXPECT_EQ(lines.back(), "DravixPlatform|error|Request " + requestNames.at(c.operation) +
                                        " failed: " + c.expected.substr(6));
        }
    }
}

TEST_F(PlatformAPITest, ExchangeExpiresAtTheAnswerTimePlusItsLifetime) {
    stub.on("account/v1/tokens/dxa/exchange", {{200, R"({"data":{"accessToken":"a","expiresIn":300,"x":1}})"}});
    const auto issued = api.exchange("c");
    EXPECT_EQ(issued, (PlatformAccessToken{"a", Date::fromTimeIntervalSince1970(apiNow1970 + 300)}));
}

TEST_F(PlatformAPITest, AgreementEntriesOfNoKnownTypeAreSkippedUnread) {
    stub.on("terms/v1/pending-agreements", {{200, R"({"data":[
                {"type":"ai-terms-of-use","id":"t1","title":"Terms","content":"T","effectiveDate":1709283907.25,"x":0},
                {"id":"no type"},
                {"type":null},
                {"type":"AI-PRIVACY-POLICY"},
                {"type":"newsletter","effectiveDate":"not read"},
                {"type":"ai-privacy-policy","id":"p1","title":"Privacy","content":"P","effectiveDate":1700000000}
            ],"meta":{}})"}});
    const auto agreements = api.pendingAgreements(token);
    ASSERT_EQ(agreements.size(), 2u);
    EXPECT_EQ(agreements[0], (Agreement{"t1", Agreement::Kind::termsOfUse, "Terms", "T",
                                        Date::fromTimeIntervalSince1970(1709283907.25)}));
    EXPECT_EQ(agreements[1].kind, Agreement::Kind::privacyPolicy);

    stub.on("terms/v1/pending-agreements", {{200, R"({"data":[{"type":"x"},{"type":null}]})"}});
    EXPECT_TRUE(api.pendingAgreements(token).empty());
}

TEST_F(PlatformAPITest, AMalformedKnownEntryFailsTheWholeAnswer) {
    const std::string bodies[] = {
        R"({"data":[{"type":"ai-terms-of-use","id":"t","title":"T","content":"C"}]})",
        R"({"data":[{"type":"ai-terms-of-use","id":"t","title":"T","content":"C","effectiveDate":null}]})",
        R"({"data":[{"type":"ai-terms-of-use","id":1,"title":"T","content":"C","effectiveDate":1}]})",
        R"({"data":[{"type":7}]})",
        R"({"data":{}})",
        R"({})",
        "",
    };
    for (const auto& body : bodies) {
        stub.on("terms/v1/pending-agreements", {{203, body}});
        EXPECT_EQ(outcome([&] { return std::to_string(api.pendingAgreements(token).size()); }),
                  "error:unexpectedResponse(statusCode: 203)")
            << body;
    }
    EXPECT_EQ(sink->lines().size(), std::size(bodies));
}

TEST_F(PlatformAPITest, BalancesKeepExactAmountsAndOptionalExpiry) {
    stub.on("entitlement/v1/ai/credits/balances", {{200, R"({"data":{"balances":[
        {"id":"g1","currentValue":{"amount":"12.50"},"initialValue":{"amount":"100"},"expiresAt":1709283907.5},
        {"id":"g2","currentValue":{"amount":"0.1"},"initialValue":{"amount":"0.30"},"expiresAt":null},
        {"id":"g3","currentValue":{"amount":"-0.0"},"initialValue":{"amount":"1e2"}}
    ],"totalAvailable":{"amount":"12.600"},"totalInitialAmount":{"amount":"200.3"}}})"}});
    const auto balances = api.creditBalances(token);
    const auto d = [](std::string_view s) { return *Decimal::parse(s); };
    EXPECT_EQ(balances, (CreditBalances{d("12.6"),
                                        d("200.3"),
                                        {{"g1", d("12.5"), d("100"), Date::fromTimeIntervalSince1970(1709283907.5)},
                                         {"g2", d("0.1"), d("0.3"), std::nullopt},
                                         {"g3", d("0"), d("100"), std::nullopt}}}));

    const std::string bad[] = {
        R"({"data":{"balances":[],"totalAvailable":{"amount":12.5},"totalInitialAmount":{"amount":"1"}}})",
        R"({"data":{"balances":[],"totalAvailable":{"amount":"1,5"},"totalInitialAmount":{"amount":"1"}}})",
        R"({"data":{"balances":[],"totalAvailable":{"amount":""},"totalInitialAmount":{"amount":"1"}}})",
        R"({"data":{"balances":[{"id":"g"}],"totalAvailable":{"amount":"1"},"totalInitialAmount":{"amount":"1"}}})",
    };
    for (const auto& body : bad) {
        stub.on("entitlement/v1/ai/credits/balances", {{200, body}});
        EXPECT_EQ(outcome([&] { return api.creditBalances(token).totalAvailable.description(); }),
                  "error:unexpectedResponse(statusCode: 200)")
            << body;
    }
}

TEST(PlatformAPIHost, CredentialsGoOnlyToHttpsOrLoopback) {
    auto date = std::make_shared<FixedDate>(apiNow1970);
    auto sink = std::make_shared<RecordingLogSink>();
    // Port 9 on a documentation address: a request that went out would fail as a connection error instead.
    for (const std::string host : {"http://192.0.2.1:9/", "ftp://127.0.0.1/", "http://localhost.example:9/"}) {
        const auto api = Testing::makeAPI(*URL::parse(host), date, sink);
        EXPECT_EQ(outcome([&] { return api.exchange("secret").value; }), "error:network(URLError(badURL))") << host;
        EXPECT_EQ(outcome([&] { return std::to_string(api.pendingAgreements(token).size()); }),
                  "error:network(URLError(badURL))")
            << host;
    }
    ASSERT_FALSE(sink->lines().empty());
    EXPECT_EQ(sink->lines().front(), "DravixPlatform|error|Request exchange failed: network(URLError(badURL))");

    PlatformStub stub;
    stub.on("account/v1/autologin/exchange", {{200, R"({"data":{"accessToken":"g"}})"}});
    const auto viaLocalhost = *URL::parse("http://localhost:" + std::to_string(stub.host().port().value()) + "/api");
    EXPECT_EQ(Testing::makeAPI(viaLocalhost, date, sink).autologinGrant("c"), "g");
}

} // namespace
} // namespace DravixPlatformService
