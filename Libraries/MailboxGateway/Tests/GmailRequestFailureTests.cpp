#include <MailboxGateway/Testing/NestedErrors.hpp>
#include <MailboxGateway/Transport/ErrorIdentity.hpp>
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailMessagesError.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/HTTP/HTTPURLResponse.hpp>
#include <Platform/HTTP/URLError.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace MailboxGateway {
namespace {

using Platform::Foundation::Data;
using Platform::HTTP::HTTPURLResponse;
using Platform::HTTP::URLError;

HTTPURLResponse response(int status, std::optional<std::string> retryAfter = std::nullopt) {
    HTTPURLResponse head{status, {}};
    if (retryAfter) {
        head.headers.add("retry-after", *retryAfter);
    }
    return head;
}

std::optional<GmailRequestFailure> classify(int status, std::optional<std::string> body = std::nullopt,
                                            std::optional<std::string> retryAfter = std::nullopt) {
    std::optional<Data> data;
    if (body) {
        data = Data::fromString(*body);
    }
    return GmailRequestFailure::classify(response(status, retryAfter), nullptr, data);
}

std::exception_ptr posixError(int code) {
    return std::make_exception_ptr(std::system_error(code, std::generic_category()));
}

const char* const rateLimitBody = R"({"error":{"code":403,"message":"slow down",
    "errors":[{"reason":"forbidden"},{"reason":"userRateLimitExceeded"}]}})";

TEST(GmailRequestFailureClassify, OnlyTwoHundredsSucceed) {
    EXPECT_EQ(classify(204, ""), std::nullopt);
    EXPECT_EQ(classify(204), std::nullopt);
    EXPECT_EQ(classify(200, "not json"), std::nullopt);
    EXPECT_EQ(classify(299), std::nullopt);
    for (int status : {300, 199, 404, 0}) {
        const auto failure = classify(status);
        ASSERT_TRUE(failure) << status;
        EXPECT_EQ(failure->gmailFailureKind(), GmailFailureKind::other(status));
        EXPECT_EQ(failure->apiError(),
                  GmailAPIError(status, "Gmail API request failed with HTTP " + std::to_string(status)));
    }
}

TEST(GmailRequestFailureClassify, RetryAfterIsANonNegativeFiniteNumberOnly) {
    struct Case {
        std::optional<std::string> header;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {" 30 ", 30.0},
        {"\t30\t", 30.0},
        {"1.5", 1.5},
        {"0", 0.0},
        {"-0", 0.0},
        {"+3", 3.0},
        {"0x10", 16.0},
        {"1e2", 100.0},
        {"-5", std::nullopt},
        {"inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"30s", std::nullopt},
        {"3 0", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"\n30", std::nullopt},
        {"30\n", std::nullopt},
        {std::string("30\0", 3), std::nullopt},
        {"1,5", std::nullopt},
        {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto failure = classify(429, std::nullopt, c.header);
        ASSERT_TRUE(failure);
        const auto* limited = std::get_if<GmailRequestFailure::RateLimited>(&failure->value());
        ASSERT_NE(limited, nullptr);
        EXPECT_EQ(limited->retryAfter, c.seconds) << '"' << c.header.value_or("(none)") << '"';
    }
}

TEST(GmailRequestFailureClassify, BodiesThatNameARateLimitAreRateLimitedAtAnyStatusButUnauthorized) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool rateLimited;
    };
    const Case cases[] = {
        {"403 with a second reason naming the limit", 403, rateLimitBody, true},
        {"403 rateLimitExceeded", 403, R"({"error":{"errors":[{"reason":"rateLimitExceeded"}]}})", true},
        {"503 RESOURCE_EXHAUSTED", 503, R"({"error":{"status":"RESOURCE_EXHAUSTED","message":"m"}})", true},
        {"302 with a rate-limit body", 302, R"({"error":{"errors":[{"reason":"rateLimitExceeded"}]}})", true},
        {"a string element empties the errors", 403,
         R"({"error":{"errors":["x",{"reason":"rateLimitExceeded"}],"message":"m"}})", false},
        {"an emptied array still lets the status count", 403,
         R"({"error":{"errors":["x",{"reason":"rateLimitExceeded"}],"status":"RESOURCE_EXHAUSTED"}})", true},
        {"reasons compare case-sensitively", 403, R"({"error":{"errors":[{"reason":"RateLimitExceeded"}]}})", false},
        {"a reason that is not a string is skipped", 403,
         R"({"error":{"errors":[{"reason":1},{"reason":"userRateLimitExceeded"}]}})", true},
        {"the status outside error does not count", 403, R"({"status":"RESOURCE_EXHAUSTED","error":{}})", false},
        {"error that is not an object", 403, R"({"error":"RESOURCE_EXHAUSTED"})", false},
        {"a top level that is not an object", 403, R"([{"error":{"status":"RESOURCE_EXHAUSTED"}}])", false},
        {"not JSON", 500, "<html>rateLimitExceeded</html>", false},
    };
    for (const auto& c : cases) {
        const auto failure = classify(c.status, c.body, "7");
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(std::holds_alternative<GmailRequestFailure::RateLimited>(failure->value()), c.rateLimited) << c.name;
        EXPECT_EQ(isRateLimitBody(Data::fromString(c.body)), c.rateLimited) << c.name;
        if (c.rateLimited) {
            EXPECT_EQ(std::get<GmailRequestFailure::RateLimited>(failure->value()).retryAfter, 7.0) << c.name;
        }
    }
    EXPECT_FALSE(isRateLimitBody(std::nullopt));

    const auto unauthorized = classify(401, rateLimitBody);
    ASSERT_TRUE(unauthorized);
    EXPECT_TRUE(std::holds_alternative<GmailRequestFailure::AuthInvalid>(unauthorized->value()));
    EXPECT_EQ(unauthorized->gmailFailureKind(), GmailFailureKind::authInvalid());
}

TEST(GmailRequestFailureClassify, OtherAnswersAreFatalWithTheProvidersErrorOrTheFallback) {
    const auto forbidden =
        classify(403, R"({"error":{"code":9,"message":"Not allowed","errors":[{"reason":"forbidden"}]}})");
    ASSERT_TRUE(forbidden);
    EXPECT_EQ(forbidden->apiError(), GmailAPIError(403, "Not allowed"));
    EXPECT_EQ(forbidden->gmailFailureKind(), GmailFailureKind::other(403));

    const auto html = classify(500, "<html><body>Server Error</body></html>");
    ASSERT_TRUE(html);
    EXPECT_EQ(html->apiError(), GmailAPIError(500, "Gmail API request failed with HTTP 500"));
    EXPECT_EQ(html->apiError()->activationURL(), std::nullopt);

    EXPECT_EQ(classify(404, R"({"error":{"message":""}})")->apiError(), GmailAPIError(404, ""));
    EXPECT_EQ(classify(404, R"({"error":{"message":7}})")->apiError()->message(),
              "Gmail API request failed with HTTP 404");

    // A provider error of status 429 on its own is rate-limited; inside a fatal failure it is only its status.
    const auto tooMany = GmailRequestFailure::fatal(std::make_exception_ptr(GmailAPIError(429, "later")));
    EXPECT_EQ(tooMany.gmailFailureKind(), GmailFailureKind::other(429));
    EXPECT_EQ(GmailAPIError(429, "later").gmailFailureKind(), GmailFailureKind::rateLimited());
    EXPECT_EQ(GmailAPIError(401, "who").gmailFailureKind(), GmailFailureKind::authInvalid());
    EXPECT_EQ(GmailAPIError(500, "oops").gmailFailureKind(), GmailFailureKind::other(500));
    EXPECT_EQ(GmailAPIError(500, "oops").description(), "oops");
    EXPECT_EQ(GmailRequestFailure::fatal(std::make_exception_ptr(std::runtime_error("x"))).gmailFailureKind(),
              GmailFailureKind::other());
}

TEST(GmailAPIErrorParse, TheActivationLinkComesFromTheFirstEntryOfTheConfiguredService) {
    const std::string twoEntries = R"({"error":{"code":403,"message":"Gmail API has not been used",
        "details":[{"@type":"type.googleapis.com/google.rpc.ErrorInfo",
                    "metadata":{"service":"people.googleapis.com","activationUrl":"https://other"}},
                   {"@type":"type.googleapis.com/google.rpc.ErrorInfo",
                    "metadata":{"service":"gmail.googleapis.com","activationUrl":"https://enable-gmail"}},
                   {"metadata":{"service":"gmail.googleapis.com","activationUrl":"https://later"}}]}})";
    const auto parsed = GmailAPIError::parse(Data::fromString(twoEntries), 403);
    EXPECT_EQ(parsed, GmailAPIError(403, "Gmail API has not been used", "https://enable-gmail"));
    EXPECT_EQ(classify(403, twoEntries)->apiError(), parsed);

    const std::string withoutGmail = R"({"error":{"message":"Gmail API has not been used",
        "details":[{"metadata":{"service":"people.googleapis.com","activationUrl":"https://other"}}]}})";
    EXPECT_EQ(GmailAPIError::parse(Data::fromString(withoutGmail), 403),
              GmailAPIError(403, "Gmail API has not been used"));

    // The service name is the REST host, so a test server on the loopback names itself.
    const std::string loopback =
        R"({"error":{"message":"m","details":[{"metadata":{"service":"127.0.0.1","activationUrl":"http://a"}}]}})";
    EXPECT_EQ(GmailAPIError::parse(Data::fromString(loopback), 403, "127.0.0.1")->activationURL(), "http://a");
    EXPECT_EQ(GmailAPIError::parse(Data::fromString(loopback), 403)->activationURL(), std::nullopt);

    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> activationURL;
    };
    const Case lenient[] = {
        {"details with a non-object element", R"({"error":{"message":"m","details":[1,
            {"metadata":{"service":"gmail.googleapis.com","activationUrl":"https://x"}}]}})",
         std::nullopt},
        {"an activationUrl that is not a string", R"({"error":{"message":"m","details":[
            {"metadata":{"service":"gmail.googleapis.com","activationUrl":5}}]}})",
         std::nullopt},
        {"the first matching entry decides", R"({"error":{"message":"m","details":[
            {"metadata":{"service":"gmail.googleapis.com"}},
            {"metadata":{"service":"gmail.googleapis.com","activationUrl":"https://y"}}]}})",
         std::nullopt},
        {"details that are not an array", R"({"error":{"message":"m","details":{}}})", std::nullopt},
    };
    for (const auto& c : lenient) {
        const auto error = GmailAPIError::parse(Data::fromString(c.body), 400);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->activationURL(), c.activationURL) << c.name;
    }
    for (const char* none : {"", "null", "[]", R"({"error":{}})", R"({"message":"m"})", R"({"error":"m"})",
                             R"({"error":{"message":"m"})"}) {
        EXPECT_EQ(GmailAPIError::parse(Data::fromString(none), 400), std::nullopt) << none;
    }
}

TEST(GmailRequestFailureClassify, TransportErrorsDecideBeforeTheAnswerAndLocalWritesAreTold) {
    const auto offline = std::make_exception_ptr(URLError(URLError::Code::notConnectedToInternet));
    const auto failure = GmailRequestFailure::classify(response(200), offline, Data::fromString("{}"));
    ASSERT_TRUE(failure);
    ASSERT_TRUE(std::holds_alternative<GmailRequestFailure::Network>(failure->value()));
    EXPECT_EQ(std::get<GmailRequestFailure::Network>(failure->value()).underlying, offline);
    EXPECT_EQ(failure->gmailFailureKind(), GmailFailureKind::network());

    const auto noAnswer = GmailRequestFailure::classify(std::nullopt, nullptr, Data::fromString(rateLimitBody));
    ASSERT_TRUE(noAnswer);
    const auto& network = std::get<GmailRequestFailure::Network>(noAnswer->value());
    EXPECT_TRUE(Platform::Core::holds<GmailMessagesError>(network.underlying));
    try {
        std::rethrow_exception(network.underlying);
    } catch (const GmailMessagesError& error) {
        EXPECT_EQ(error, GmailMessagesError(GmailMessagesError::Case::noData));
    }
    EXPECT_EQ(noAnswer->gmailFailureKind(), GmailFailureKind::network());

    struct Case {
        const char* name;
        std::exception_ptr error;
        bool local;
    };
    using Testing::nestedBelow;
    const auto noSpace = posixError(28);
    const Case cases[] = {
        {"ENOSPC", noSpace, true},
        {"ENOSPC under two wrappers", nestedBelow(noSpace, 2), true},
        {"ENOSPC as the fifth error examined", nestedBelow(noSpace, 4), true},
        {"ENOSPC five levels down", nestedBelow(noSpace, 5), false},
        {"ENOSPC of the system category", std::make_exception_ptr(std::system_error(28, std::system_category())), true},
        {"a file system error",
         std::make_exception_ptr(
             std::filesystem::filesystem_error("write", std::make_error_code(std::errc::no_space_on_device))),
         true},
        {"EACCES", posixError(13), false},
        {"28 of another category", std::make_exception_ptr(std::system_error(28, std::iostream_category())), false},
        {"a body that could not be stored", std::make_exception_ptr(URLError(URLError::Code::cannotWriteToFile)), true},
        {"ENOSPC under a URL error", std::make_exception_ptr(URLError(URLError::Code::unknown, "", noSpace)), true},
        {"ENOSPC under a sign-in error",
         std::make_exception_ptr(
             Platform::SignIn::SignInError("d", 1, "outer",
                                           std::make_shared<const Platform::SignIn::SignInError>(
                                               std::string(ErrorIdentity::posixDomain), 28, "inner"))),
         true},
        {"a timed-out transfer", std::make_exception_ptr(URLError(URLError::Code::timedOut)), false},
        {"not a standard exception", std::make_exception_ptr(42), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLocalWriteFailure(c.error), c.local) << c.name;
        const auto classified = GmailRequestFailure::classify(std::nullopt, c.error, std::nullopt);
        ASSERT_TRUE(classified);
        EXPECT_EQ(classified->gmailFailureKind(),
                  c.local ? GmailFailureKind::localFailure() : GmailFailureKind::network())
            << c.name;
    }
}

TEST(GmailRequestFailure, ReasonTextsNameDomainAndCode) {
    using Platform::SignIn::SignInError;
    struct Case {
        GmailRequestFailure failure;
        std::string text;
    };
    const Case cases[] = {
        {GmailRequestFailure::rateLimited(3.0), "rateLimited"},
        {GmailRequestFailure::rateLimited(std::nullopt), "rateLimited"},
        {GmailRequestFailure::network(std::make_exception_ptr(URLError(URLError::Code::notConnectedToInternet))),
         "network(url:-1009)"},
        {GmailRequestFailure::network(std::make_exception_ptr(URLError(URLError::Code::unknown))), "network(url:-1)"},
        {GmailRequestFailure::network(
             std::make_exception_ptr(SignInError("Platform.SignIn.OAuth.General", -5, "network"))),
         "network(Platform.SignIn.OAuth.General:-5)"},
        {GmailRequestFailure::network(std::make_exception_ptr(GmailMessagesError(GmailMessagesError::Case::noData))),
         "network(MailboxGateway::GmailMessagesError:0)"},
        {GmailRequestFailure::localWriteFailed(posixError(28)), "localWriteFailed(posix:28)"},
        {GmailRequestFailure::localWriteFailed(std::make_exception_ptr(URLError(URLError::Code::cannotWriteToFile))),
         "localWriteFailed(url:-3003)"},
        {GmailRequestFailure::fatal(std::make_exception_ptr(GmailAPIError(403, "no"))), "fatal(http=403)"},
        {GmailRequestFailure::fatal(posixError(13)), "fatal(posix:13)"},
        {GmailRequestFailure::fatal(std::make_exception_ptr(std::runtime_error("x"))), "fatal(std::runtime_error:0)"},
        {GmailRequestFailure::fatal(Testing::nestedBelow(posixError(13), 1)),
         "fatal(MailboxGateway::Testing::WrapperError:0)"},
        {GmailRequestFailure::authInvalid(), "authInvalid"},
        {GmailRequestFailure::parsing(), "parsing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.failure.reasonText(), c.text);
        EXPECT_EQ(c.failure.description(), c.text);
    }

    const GmailFailureKind kinds[] = {GmailFailureKind::parsing(), GmailFailureKind::authInvalid()};
    EXPECT_EQ(GmailRequestFailure::parsing().gmailFailureKind(), kinds[0]);
    EXPECT_EQ(GmailRequestFailure::authInvalid().gmailFailureKind(), kinds[1]);
    EXPECT_NE(GmailFailureKind::other(), GmailFailureKind::other(500));
    EXPECT_NE(GmailFailureKind::other(500), GmailFailureKind::other(501));
}

TEST(ErrorIdentity, EveryURLErrorKindHasItsPlatformCode) {
    using Code = URLError::Code;
    const std::pair<Code, std::int64_t> cases[] = {
        {Code::cancelled, -999},
        {Code::badURL, -1000},
        {Code::timedOut, -1001},
        {Code::unsupportedURL, -1002},
        {Code::cannotFindHost, -1003},
        {Code::cannotConnectToHost, -1004},
        {Code::networkConnectionLost, -1005},
        {Code::dnsLookupFailed, -1006},
        {Code::resourceUnavailable, -1008},
        {Code::notConnectedToInternet, -1009},
        {Code::badServerResponse, -1011},
        {Code::secureConnectionFailed, -1200},
        {Code::cannotWriteToFile, -3003},
        {Code::unknown, -1},
    };
    for (const auto& [code, expected] : cases) {
        const auto identity = ErrorIdentity::identify(std::make_exception_ptr(URLError(code)));
        EXPECT_EQ(identity.domain, "url");
        EXPECT_EQ(identity.code, expected);
        EXPECT_EQ(identity.underlying, nullptr);
    }
    const auto cause = posixError(28);
    EXPECT_EQ(ErrorIdentity::identify(std::make_exception_ptr(URLError(Code::cannotWriteToFile, "", cause))).underlying,
              cause);
}

TEST(GmailErrors, DescriptionsAndEquality) {
    using Case = GmailMessagesError::Case;
    const std::pair<Case, const char*> texts[] = {
        {Case::noAuthSession, "No auth session for account."},
        {Case::noAccessToken, "Could not obtain access token."},
        {Case::invalidURL, "Invalid Gmail API URL."},
        {Case::noData, "No data from Gmail API."},
        {Case::historyExpired, "The saved Gmail history position has expired."},
    };
    for (const auto& [value, text] : texts) {
        const GmailMessagesError error(value);
        EXPECT_EQ(error.description(), text);
        EXPECT_STREQ(error.what(), text);
        EXPECT_EQ(error, GmailMessagesError(value));
        EXPECT_EQ(std::hash<GmailMessagesError>{}(error), std::hash<GmailMessagesError>{}(GmailMessagesError(value)));
    }
    EXPECT_NE(GmailMessagesError(Case::noData), GmailMessagesError(Case::invalidURL));

    // The address never reaches a description.
    EXPECT_EQ(GmailAPIClientError::sessionInvalid("x@y").description().find("x@y"), std::string::npos);
    EXPECT_EQ(GmailAPIClientError::sessionInvalid("x@y"), GmailAPIClientError::sessionInvalid("x@y"));
    EXPECT_NE(GmailAPIClientError::sessionInvalid("x@y"), GmailAPIClientError::rateLimitRetriesExhausted());
}

TEST(GmailFailureKindCarrying, ExactlyTheProviderErrorAndTheRequestFailureCarryAKind) {
    const auto kindOf = [](const std::exception_ptr& error) -> std::optional<GmailFailureKind> {
        try {
            std::rethrow_exception(error);
        } catch (const GmailFailureKindCarrying& carrying) {
            return carrying.gmailFailureKind();
        } catch (...) {
            return std::nullopt;
        }
    };
    EXPECT_EQ(kindOf(std::make_exception_ptr(GmailAPIError(429, "m"))), GmailFailureKind::rateLimited());
    EXPECT_EQ(kindOf(std::make_exception_ptr(GmailRequestFailure::localWriteFailed(posixError(28)))),
              GmailFailureKind::localFailure());
    EXPECT_EQ(kindOf(std::make_exception_ptr(GmailAPIClientError::rateLimitRetriesExhausted())), std::nullopt);
    EXPECT_EQ(kindOf(std::make_exception_ptr(GmailMessagesError(GmailMessagesError::Case::noData))), std::nullopt);
}

} // namespace
} // namespace MailboxGateway
