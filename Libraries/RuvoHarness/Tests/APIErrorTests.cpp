/*
 * Tests how errors become seals, the pairs of kind and detail that record why a turn failed.
 * Provider errors and client errors supply their own kind and detail, forError() picks the seal
 * for an arbitrary exception, and a classification wraps an error with the decision to retry or
 * give up. The last step, from seal to turn seal and its wire text, is checked on a truncated
 * reply.
 */
#include <RuvoHarness/Model/APIClientError.hpp>
#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/APIErrorClassification.hpp>
#include <RuvoHarness/Model/APIErrorSeal.hpp>

#include <Platform/Concurrency/CancellationError.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace RuvoHarness {
namespace {

// Overrides the description alone, so its seal shows the defaults: kind "api_error" and the
// description as detail.
struct PlainClientError final : APIClientError {
    std::string description() const override { return "turn limit reached"; }
};

// Overrides all three parts with different texts, so a seal that fell back to the description
// would be noticed.
struct OwnKindClientError final : APIClientError {
    std::string description() const override { return "too many turns in a row"; }
    TurnSealBlock::FailureKind sealKind() const override { return TurnSealBlock::FailureKind::maxTurns; }
    std::string sealDetail() const override { return "limit 8"; }
};

// A named case puts a label before its message in the description but seals the bare message:
// rateLimit("m") reads "Rate limited: m" and seals as "m". An unhandled response has no such
// message, so its whole description becomes the detail.
TEST(APIErrorTests, DescribesAndSealsEveryCase) {
    struct Case {
        APIError error;
        std::string description;
        std::string kind;
        std::string detail;
    };
    const APIHTTPFailure teapot{418, "b", APIHTTPFailure::Headers{{"Retry-After", "3"}}};
    const Case cases[] = {
        {APIError::authentication("m"), "Authentication failed: m", "authentication", "m"},
        {APIError::permissionDenied("m"), "Permission denied: m", "permission_denied", "m"},
        {APIError::rateLimit("m"), "Rate limited: m", "rate_limit", "m"},
        {APIError::quotaExceeded("m"), "Quota exceeded: m", "quota_exceeded", "m"},
        {APIError::requestFailed("m"), "Request failed: m", "request_failed", "m"},
        {APIError::invalidResponse("m"), "Invalid response: m", "invalid_response", "m"},
        {APIError::network(""), "Network error: ", "network", ""},
        // Headers are not shown; the body is written unchanged.
        {APIError::unhandledResponse(teapot), "Unhandled response: HTTP 418: b", "api_error",
         "Unhandled response: HTTP 418: b"},
        {APIError::unhandledResponse({503, "{\"error\": \"down\"}\n", std::nullopt}),
         "Unhandled response: HTTP 503: {\"error\": \"down\"}\n", "api_error",
         "Unhandled response: HTTP 503: {\"error\": \"down\"}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.error.description(), c.description);
        // what() must agree with description(), because a handler that catches std::exception sees
        // only the former.
        EXPECT_EQ(std::string(c.error.what()), c.description);
        EXPECT_EQ(c.error.sealKind().rawValue, c.kind);
        EXPECT_EQ(c.error.sealDetail(), c.detail);
        EXPECT_EQ(c.error.seal(), (APIErrorSeal{c.kind, c.detail}));
    }
}

TEST(APIErrorTests, EqualityComparesCaseAndPayload) {
    EXPECT_EQ(APIError::rateLimit("m"), APIError::rateLimit("m"));
    EXPECT_NE(APIError::rateLimit("m"), APIError::quotaExceeded("m"));
    EXPECT_NE(APIError::rateLimit("m"), APIError::rateLimit("n"));
    // Status and body are equal here; absent headers and an empty header list still count as
    // different.
    EXPECT_NE(APIError::unhandledResponse({500, "x", std::nullopt}),
              APIError::unhandledResponse({500, "x", APIHTTPFailure::Headers{}}));
}

TEST(APIErrorTests, ClientErrorsSealWithTheirOwnKindOrTheDefaults) {
    EXPECT_EQ(PlainClientError().seal(), (APIErrorSeal{"api_error", "turn limit reached"}));
    EXPECT_EQ(OwnKindClientError().seal(), (APIErrorSeal{"max_turns", "limit 8"}));
}

// Errors with a seal of their own keep it, whichever kind it has. A foreign exception falls back
// to "api_error" with its what() text, as "socket closed" shows. A cancellation is not a failure
// to record, so it yields no seal, and neither does a null pointer.
TEST(APIErrorTests, AnyErrorButACancellationSeals) {
    struct Case {
        std::string name;
        std::exception_ptr error;
        std::optional<APIErrorSeal> seal;
    };
    const Case cases[] = {
        {"provider error", std::make_exception_ptr(APIError::rateLimit("slow down")),
         APIErrorSeal{"rate_limit", "slow down"}},
        {"client error with defaults", std::make_exception_ptr(PlainClientError()),
         APIErrorSeal{"api_error", "turn limit reached"}},
        {"client error with its own kind", std::make_exception_ptr(OwnKindClientError()),
         APIErrorSeal{"max_turns", "limit 8"}},
        {"foreign error", std::make_exception_ptr(std::runtime_error("socket closed")),
         APIErrorSeal{"api_error", "socket closed"}},
        {"cancellation", std::make_exception_ptr(Platform::Concurrency::CancellationError()), std::nullopt},
        {"no error", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(APIErrorSeal::forError(c.error), c.seal);
    }
}

TEST(APIErrorTests, EngineSealsOfIncompleteAndTruncatedReplies) {
    EXPECT_EQ(APIErrorSeal::streamIncomplete(),
              (APIErrorSeal{"stream_incomplete", "Stream ended without a complete assistant message"}));
    // The finish reason appears only in the detail; the kind is "max_tokens" even when the reason
    // reads "length".
    EXPECT_EQ(APIErrorSeal::truncated("length"),
              (APIErrorSeal{"max_tokens", "Model output truncated (finish_reason=length)"}));

    // The seal holds its kind as text, and turnSeal() maps "max_tokens" back to
    // FailureKind::truncated. In the wire text the same string appears twice, once as the kind
    // attribute and once as the finish reason passed in.
    const TurnSealBlock seal = APIErrorSeal::truncated("max_tokens").turnSeal();
    EXPECT_EQ(seal.reason, TurnSealBlock::Reason::failed);
    EXPECT_EQ(seal.kind(), TurnSealBlock::FailureKind::truncated);
    EXPECT_EQ(seal.wireText(),
              "<turn-seal reason=\"failed\" kind=\"max_tokens\">Model output truncated (finish_reason=max_tokens)"
              "</turn-seal>");
}

// A retry holds a delay and an error, a terminal outcome just the error. Each accessor returns a
// null pointer when the other case is held, while error() works for both.
TEST(APIErrorTests, ClassificationHoldsTheErrorToFailWith) {
    const auto retry = APIErrorClassification::retry(2.5, APIError::rateLimit("m"));
    ASSERT_EQ(retry.kind(), APIErrorClassification::Case::retry);
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(retry.ifRetry(), nullptr);
    EXPECT_EQ(retry.ifRetry()->after, 2.5);
    EXPECT_EQ(retry.ifTerminal(), nullptr);
    EXPECT_EQ(APIErrorSeal::forError(retry.error()), (APIErrorSeal{"rate_limit", "m"}));

    // A missing delay stays nullopt instead of being replaced by a number.
    const auto backOff = APIErrorClassification::retry(std::nullopt, PlainClientError());
    EXPECT_EQ(backOff.ifRetry()->after, std::nullopt);

    const auto terminal = APIErrorClassification::terminal(OwnKindClientError());
    ASSERT_EQ(terminal.kind(), APIErrorClassification::Case::terminal);
    EXPECT_EQ(terminal.ifRetry(), nullptr);
    EXPECT_EQ(APIErrorSeal::forError(terminal.error()), (APIErrorSeal{"max_turns", "limit 8"}));
    // The error keeps its concrete type inside the classification, so it can still be caught as
    // that type after rethrowing.
    EXPECT_THROW(std::rethrow_exception(terminal.error()), OwnKindClientError);
}

} // namespace
} // namespace RuvoHarness
