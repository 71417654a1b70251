/*
 * Pins small gateway contracts by value: how credentials land in request headers, how long a retry
 * waits, how a failed response is described and which image type some leading bytes name. The
 * tests share no state and need no server, so each can run alone.
 */
#include <RuvoHarnessGateway/APIAuthenticator.hpp>
#include <RuvoHarnessGateway/HTTPResponseFailure.hpp>
#include <RuvoHarnessGateway/ImageMediaType.hpp>
#include <RuvoHarnessGateway/RetryPolicy.hpp>

#include <gtest/gtest.h>

namespace RuvoHarnessGateway {
namespace {

TEST(GatewayContracts, CredentialsSetExactlyOneHeaderReplacingAnEarlierValue) {
    Platform::HTTP::URLRequest request;
    // Header names match without regard to case: the lower-case field is replaced, and the one
    // that remains has the new spelling.
    request.setValue("old", "authorization");
    APICredentials{"k", APICredentials::Bearer{}}.apply(request);
    EXPECT_EQ(request.headers.fields(),
              (std::vector<Platform::HTTP::HTTPHeaders::Field>{{"Authorization", "Bearer k"}}));

    Platform::HTTP::URLRequest keyed;
    keyed.setValue("old", "X-API-Key");
    APICredentials{"k", APICredentials::Header{"x-api-key"}}.apply(keyed);
    EXPECT_EQ(keyed.headers.fields(), (std::vector<Platform::HTTP::HTTPHeaders::Field>{{"x-api-key", "k"}}));
    EXPECT_EQ(keyed.value("Authorization"), std::nullopt);

    StaticAPIKeyProvider provider("k", APICredentials::Bearer{});
    EXPECT_EQ(provider.currentCredentials(), (APICredentials{"k", APICredentials::Bearer{}}));
    // A fixed key has nothing to renew, so a 401 brings no new credentials.
    EXPECT_EQ(provider.refresh({401, "expired", std::nullopt}, provider.credentials()), std::nullopt);
}

TEST(GatewayContracts, RetryDelays) {
    const RetryPolicy standard = RetryPolicy::standard();
    struct Range {
        std::int64_t attempt;
        double low, high;
    };
    // The wait doubles from 1 second, stops at 30, then gains up to a quarter: attempt 2 gives 4.0
    // to 5.0, attempt 10 gives 30.0 to 37.5 instead of 1024. Attempt 2000 checks that a power too
    // large for a double still ends at the cap.
    for (const Range& r : {Range{0, 1.0, 1.25}, Range{1, 2.0, 2.5}, Range{2, 4.0, 5.0}, Range{10, 30.0, 37.5},
                           Range{2000, 30.0, 37.5}}) {
        for (int draw = 0; draw < 50; ++draw) {
            const double wait = standard.delay(r.attempt, std::nullopt);
            EXPECT_GE(wait, r.low) << r.attempt;
            EXPECT_LE(wait, r.high) << r.attempt;
        }
    }
    // A server-named wait is taken exactly, capped, and never negative.
    for (const auto& [after, wait] : {std::pair{120.0, 30.0}, {2.5, 2.5}, {0.0, 0.0}, {-5.0, 0.0}}) {
        EXPECT_EQ(standard.delay(3, after), wait) << after;
    }
    // A zero base must give exactly 0.0, so the random share has to scale with the wait.
    const RetryPolicy immediate{3, 0.0, 30.0};
    EXPECT_EQ(immediate.delay(0, std::nullopt), 0.0);
    EXPECT_EQ(immediate.delay(5, std::nullopt), 0.0);
}

TEST(GatewayContracts, HTTPResponseFailureDescription) {
    EXPECT_EQ(HTTPResponseFailure({503, "upstream unavailable", std::nullopt}).description(),
              "HTTP 503: upstream unavailable");
    EXPECT_EQ(HTTPResponseFailure({429, "", std::nullopt}).description(), "HTTP 429: ");
}

TEST(GatewayContracts, ImageMediaTypeBySignature) {
    // Cut-off signatures must give no type: the entry ending in "WEB" stops one byte short of the
    // full tag.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {std::string("\x89PNG\r\n\x1a\n", 8), "image/png"},
        {"\xFF\xD8\xFF", "image/jpeg"},
        {"GIF89a", "image/gif"},
        {"RIFF\x01\x02\x03\x04WEBPVP8 ", "image/webp"},
        {"RIFF\x01\x02\x03\x04WEB", std::nullopt},
        {"\x89\x50", std::nullopt},
        {"%PDF-1.7", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [bytes, type] : cases) {
        EXPECT_EQ(imageMediaType(bytes), type) << bytes;
    }
}

} // namespace
} // namespace RuvoHarnessGateway
