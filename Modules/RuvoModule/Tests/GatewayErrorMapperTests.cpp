/*
 * Checks what becomes of a failed gateway response: the verdict, the warning line written for it,
 * and the details read from its body. The verdict tests hold GatewayErrorMapper's kind of verdict
 * against the Anthropic mapper's, apart from a refusal for missing credits. The logging tests read
 * the line back from a LineCollector, and the parsing tests call GatewayErrorDetails::read
 * directly, without a mapper.
 */
#include "GatewayFakes.hpp"

#include <RuvoModule/Gateway/GatewayErrorMapper.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace RuvoModule {
namespace {

using RuvoHarness::APIError;
using RuvoHarness::APIErrorClassification;
using RuvoHarness::APIHTTPFailure;

// The collector is shared between the logger and the test, so the lines stay readable after
// classify. It must be declared before the mapper, whose initializer uses it. Building a new pair
// per case starts the line count at zero.
struct Mapped {
    std::shared_ptr<Testing::LineCollector> lines = std::make_shared<Testing::LineCollector>();
    GatewayErrorMapper mapper{RuvoLoggingCore::Logger("test", {lines})};
};

// Unpacks the verdict's exception by rethrowing it, and gives null for an error that is not an
// APIError. The copy lives in one slot per thread, which the next successful call on that thread
// overwrites.
const APIError* apiErrorOf(const APIErrorClassification& verdict) {
    try {
        std::rethrow_exception(verdict.error());
    } catch (const APIError& error) {
        static thread_local std::optional<APIError> kept;
        kept.emplace(error);
        return &*kept;
    } catch (...) {
        return nullptr;
    }
}

TEST(GatewayErrorMapper, OnlyTheExactCreditRefusalOfA402IsTerminalQuota) {
    const RuvoHarnessGateway::AnthropicAPIErrorMapper anthropic;
    // The code counts only in its exact spelling and case, and a constraint only as one of two
    // exact strings, in whichever entry of the list it stands. One element that is not a string,
    // such as the 7, voids its whole constraints list. The same bodies under status 400 are no
    // quota case.
    const struct {
        int status;
        const char* body;
        bool quota;
    } cases[] = {
        {402, R"({"code": "INSUFFICIENT_CREDITS"})", true},
        {402, R"({"errors": [{"constraints": ["insufficient_credits"]}]})", true},
        {402, R"({"errors": [{"constraints": ["other"]}, {"constraints": ["error.payment.insufficient_credits"]}]})",
         true},
        {402, R"({"code": "insufficient_credits"})", false},
        {402, R"({"code": "INSUFFICIENT_CREDITS_SOON", "errors": [{"constraints": ["Insufficient_Credits"]}]})", false},
        {402, R"({"errors": [{"constraints": ["insufficient_credits", 7]}]})", false},
        {402, R"({"error": {"type": "billing_error", "message": "Pay up"}})", false},
        {402, "", false},
        {400, R"({"code": "INSUFFICIENT_CREDITS"})", false},
        {400, R"({"errors": [{"constraints": ["insufficient_credits"]}]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        Mapped mapped;
        const APIHTTPFailure failure{c.status, c.body, APIHTTPFailure::Headers{}};
        const APIErrorClassification verdict = mapped.mapper.classify(failure);
        const APIErrorClassification expected = anthropic.classify(failure);
        const APIError* error = apiErrorOf(verdict);
        ASSERT_NE(error, nullptr);
        if (c.quota) {
            ASSERT_EQ(verdict.kind(), APIErrorClassification::Case::terminal);
            // The quota error carries the response body unchanged as its text.
            EXPECT_EQ(*error, APIError::quotaExceeded(c.body));
        } else {
            const APIError* anthropicError = apiErrorOf(expected);
            ASSERT_NE(anthropicError, nullptr);
            EXPECT_EQ(verdict.kind(), expected.kind());
            EXPECT_EQ(*error, *apiErrorOf(expected));
            EXPECT_NE(error->kind(), APIError::Case::quotaExceeded);
        }
    }
}

TEST(GatewayErrorMapper, LeavesRetriesToTheAnthropicMapping) {
    Mapped mapped;
    const APIErrorClassification verdict =
        mapped.mapper.classify(APIHTTPFailure{529, "", APIHTTPFailure::Headers{{"retry-after", "2"}}});
    ASSERT_EQ(verdict.kind(), APIErrorClassification::Case::retry);
    // The header text "2" arrives as the number 2.0.
    EXPECT_EQ(verdict.ifRetry()->after, 2.0);
}

TEST(GatewayErrorMapper, LogsOneWarningLineOfTheDetailsNeverTheBody) {
    const struct {
        int status;
        const char* body;
        const char* line;
    } cases[] = {
        {500, "", "gateway refused the request: HTTP 500 code=- constraints=[] anthropic=- bytes=0"},
        {402,
         R"({"code":"PAYMENT","errors":[{"constraints":["insufficient_credits","plan.free"]}],"error":{"type":"x"}})",
         "gateway refused the request: HTTP 402 code=PAYMENT constraints=[insufficient_credits,plan.free] "
         "anthropic=x bytes=103"},
        {401, R"({"error":{"type":"authentication_error","message":"bad key sk-secret"}})",
         "gateway refused the request: HTTP 401 code=- constraints=[] anthropic=authentication_error bytes=71"},
        // The server's texts cannot break the line or forge another one.
        {400,
         R"({"code":"A\r\nWARN forged","errors":[{"constraints":["c\u0001\u001b[2J\u007f\u0085","\\n"]}],)"
         R"("error":{"type":"x\ny\té"}})",
         "gateway refused the request: HTTP 400 code=A\\r\\nWARN forged constraints=[c\\u0001\\u001b[2J\\u007f\\u0085,"
         "\\\\n] anthropic=x\\ny\\té bytes=121"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Mapped mapped;
        (void)mapped.mapper.classify(APIHTTPFailure{c.status, c.body, std::nullopt});
        const auto lines = mapped.lines->lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, RuvoLoggingCore::LogLevel::warning);
        EXPECT_EQ(lines[0].message, c.line);
        EXPECT_EQ(lines[0].message.find("sk-secret"), std::string::npos);
    }
}

TEST(GatewayErrorMapper, DefaultsToTheRootsGatewaySubLogger) {
    EXPECT_EQ(GatewayErrorMapper().logger().system(), RuvoLoggingCore::Logger::root().system() + ".Gateway");
}

TEST(GatewayErrorDetails, ReadsOnlyTheExpectedShapesAndNeverFails) {
    using Details = GatewayErrorDetails;
    // `bytes` is checked against the body's size below; the details here leave it 0.
    const struct {
        std::string body;
        Details details;
    } cases[] = {
        {"", Details{std::nullopt, {}, std::nullopt, 0}},
        {"<html>Bad gateway</html>", Details{std::nullopt, {}, std::nullopt, 0}},
        {R"(["INSUFFICIENT_CREDITS"])", Details{std::nullopt, {}, std::nullopt, 0}},
        {R"("INSUFFICIENT_CREDITS")", Details{std::nullopt, {}, std::nullopt, 0}},
        {R"({"code": 402, "error": "nope", "errors": {"constraints": ["a"]}})",
         Details{std::nullopt, {}, std::nullopt, 0}},
        {R"({"errors": [{"constraints": ["a", "b"]}, {"constraints": "c"}, 3, {"constraints": [1]}, {}, )"
         R"({"constraints": ["d"]}]})",
         Details{std::nullopt, {"a", "b", "d"}, std::nullopt, 0}},
        {R"({"code": "Kein Guthaben €", "error": {"type": "overloaded_error"}})",
         Details{"Kein Guthaben €", {}, "overloaded_error", 0}},
        {std::string("{\"code\": \"\xff\"}"), Details{std::nullopt, {}, std::nullopt, 0}},
    };
    // A field of the wrong type is dropped without spoiling the others. In the mixed list, "a",
    // "b" and "d" survive, while the bare "c", the number 3, the list holding 1 and the empty
    // object add nothing. A byte that is not valid UTF-8 leaves all the fields empty, yet the size
    // is still counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Details read = GatewayErrorDetails::read(c.body);
        EXPECT_EQ(read.bytes, static_cast<std::int64_t>(c.body.size()));
        read.bytes = 0;
        EXPECT_EQ(read, c.details);
    }
    // UTF-8 bytes, not characters: the euro sign counts three.
    EXPECT_EQ(GatewayErrorDetails::read("\"€\"").bytes, 5);
}

} // namespace
} // namespace RuvoModule
