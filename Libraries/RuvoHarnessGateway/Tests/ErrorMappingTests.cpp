/*
 * Checks how a failed HTTP answer becomes either a retry or a terminal error, and what text the
 * error carries. Each mapper is called through the common mapping interface, and its
 * classification is flattened into a plain value that can be compared and printed. A table runs
 * the two provider mappers over statuses and over readable and unreadable bodies, while separate
 * tests cover the status-only mapper and the envelope readers that extract the provider's message.
 */
#include <RuvoHarnessGateway/AnthropicAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/DefaultAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/OpenAIAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/ProviderErrorEnvelopes.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace RuvoHarnessGateway {
namespace {

using RuvoHarness::APIErrorClassification;
using RuvoHarness::APIHTTPFailure;

// Flat, comparable form of a classification. The wait is meaningful only when retry is true; a
// terminal verdict leaves it empty.
struct Verdict {
    bool retry;
    std::optional<double> after;
    std::string text;
    friend bool operator==(const Verdict&, const Verdict&) = default;
};

std::ostream& operator<<(std::ostream& out, const Verdict& v) {
    return out << (v.retry ? "retry" : "terminal") << " after " << (v.after ? std::to_string(*v.after) : "none")
               << " \"" << v.text << "\"";
}

Verdict verdict(const RuvoHarness::APIErrorMapping& mapper, const APIHTTPFailure& failure) {
    const APIErrorClassification classification = mapper.classify(failure);
    // The pointer is null for a terminal classification, so it both answers the retry question and
    // guards the read of the wait.
    const auto* retry = classification.ifRetry();
    return Verdict{retry != nullptr, retry ? retry->after : std::nullopt,
                   Platform::Core::describe(classification.error())};
}

TEST(ErrorMapping, ProviderMappersByStatusBodyAndWire) {
    const std::string anthropicBody = R"({"type":"error","error":{"type":"rate_limit_error","message":"Too many"}})";
    const std::string openAIBody = R"({"error":{"message":"Too many","type":"requests","code":"rate","param":null}})";
    const std::string quotaBody =
        R"({"error":{"message":"No credit","type":"insufficient_quota","code":"insufficient_quota"}})";
    const std::string unreadable = "<html>busy</html>";
    // Every case in the table is sent with this header. Terminal cases still expect no wait, which
    // shows that the header alone does not turn a failure into a retry.
    const APIHTTPFailure::Headers retryAfter{{"retry-after", "7"}};
    struct Case {
        std::string wire;
        int status;
        std::string body;
        Verdict expected;
    };
    // Text expected for statuses without a wording of their own: the whole body is quoted, even
    // where a message could be read from it.
    const auto raw = [](int status, const std::string& body) {
        return "Unhandled response: HTTP " + std::to_string(status) + ": " + body;
    };
    std::vector<Case> cases;
    // Both wires must agree on these rows. Each gets 6 rows for 401, 403 and 429, 8 for the
    // retryable server statuses and 8 for the terminal ones: 22 per wire, 44 in all.
    for (const auto& [wire, readable] : {std::pair{"anthropic", anthropicBody}, std::pair{"openai", openAIBody}}) {
        cases.push_back({wire, 401, readable, {false, std::nullopt, "Authentication failed: Too many"}});
        cases.push_back({wire, 401, unreadable, {false, std::nullopt, "Authentication failed: " + unreadable}});
        cases.push_back({wire, 403, readable, {false, std::nullopt, "Permission denied: Too many"}});
        cases.push_back({wire, 403, unreadable, {false, std::nullopt, "Permission denied: " + unreadable}});
        cases.push_back({wire, 429, readable, {true, 7.0, "Rate limited: Too many"}});
        cases.push_back({wire, 429, unreadable, {true, 7.0, "Rate limited: " + unreadable}});
        for (int status : {500, 502, 503, 529}) {
            cases.push_back({wire, status, readable, {true, 7.0, raw(status, readable)}});
            cases.push_back({wire, status, unreadable, {true, 7.0, raw(status, unreadable)}});
        }
        // 408 and 504 are terminal here although they report timeouts; only 429 and the four
        // statuses above are retried.
        for (int status : {400, 404, 408, 504}) {
            cases.push_back({wire, status, readable, {false, std::nullopt, raw(status, readable)}});
            cases.push_back({wire, status, unreadable, {false, std::nullopt, raw(status, unreadable)}});
        }
    }
    // The same 429 that is retried for other bodies becomes terminal once the OpenAI body names an
    // exhausted quota, and the 7 second wait is dropped.
    cases.push_back({"openai", 429, quotaBody, {false, std::nullopt, "Quota exceeded: No credit"}});
    // The Anthropic mapper knows no exhausted quota; a body without "message" is unreadable.
    cases.push_back({"anthropic", 429, quotaBody, {true, 7.0, "Rate limited: No credit"}});
    cases.push_back({"anthropic",
                     401,
                     R"({"error":{"type":"x"}})",
                     {false, std::nullopt, R"(Authentication failed: {"error":{"type":"x"}})"}});
    // A numeric "code" makes the whole envelope unreadable, so the text falls back to the raw body
    // although "message" is a valid string. The retry itself still follows from the status.
    cases.push_back({"openai",
                     429,
                     R"({"error":{"message":"m","code":429}})",
                     {true, 7.0, R"(Rate limited: {"error":{"message":"m","code":429}})"}});
    cases.push_back({"openai", 403, "", {false, std::nullopt, "Permission denied: "}});

    const AnthropicAPIErrorMapper anthropic;
    const OpenAIAPIErrorMapper openAI;
    for (const Case& c : cases) {
        // The cast gives both branches a common base type; two sibling mapper classes have none,
        // and the conditional would not compile.
        const RuvoHarness::APIErrorMapping& mapper =
            c.wire == "anthropic" ? static_cast<const RuvoHarness::APIErrorMapping&>(anthropic) : openAI;
        EXPECT_EQ(verdict(mapper, APIHTTPFailure{c.status, c.body, retryAfter}), c.expected)
            << c.wire << " " << c.status << " " << c.body;
    }
}

TEST(ErrorMapping, DefaultMapperDecidesByStatusAlone) {
    const DefaultAPIErrorMapper mapper;
    EXPECT_EQ(mapper.retryableStatuses(), (std::set<int>{429, 500, 502, 503, 529}));
    EXPECT_EQ(verdict(mapper, {500, "x", std::nullopt}),
              (Verdict{true, std::nullopt, "Unhandled response: HTTP 500: x"}));
    EXPECT_EQ(verdict(mapper, {504, "x", std::nullopt}),
              (Verdict{false, std::nullopt, "Unhandled response: HTTP 504: x"}));
    // The default mapper never reads the body.
    EXPECT_EQ(verdict(mapper, {401, R"({"error":{"message":"m"}})", std::nullopt}),
              (Verdict{false, std::nullopt, R"(Authentication failed: {"error":{"message":"m"}})"}));
    // An unhandled response keeps the whole answer, headers included.
    const APIHTTPFailure failure{503, "down", APIHTTPFailure::Headers{{"Retry-After", "2"}}};
    // The error is held as an exception pointer, so it has to be rethrown to reach its typed
    // fields. An exception of another type would escape this handler and fail the test.
    const auto classification = mapper.classify(failure);
    try {
        std::rethrow_exception(classification.error());
    } catch (const RuvoHarness::APIError& error) {
        ASSERT_NE(error.failure(), nullptr);
        EXPECT_EQ(*error.failure(), failure);
    }
}

TEST(ErrorMapping, EnvelopesOfEmptyOrOddBodies) {
    EXPECT_FALSE(AnthropicErrorEnvelope::read(std::string_view()));
    EXPECT_FALSE(OpenAIErrorEnvelope::read(std::string_view()));
    EXPECT_FALSE(OpenAIErrorEnvelope::read("[]"));
    EXPECT_FALSE(OpenAIErrorEnvelope::read(R"({"error":"text"})"));
    // A null "type" counts as absent and leaves the envelope readable, unlike a value of the wrong
    // type.
    const auto envelope = OpenAIErrorEnvelope::read(R"({"error":{"message":"m","type":null,"param":"p"}})");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->error.message, "m");
    EXPECT_EQ(envelope->error.type, std::nullopt);
    EXPECT_EQ(envelope->error.param, "p");
}

} // namespace
} // namespace RuvoHarnessGateway
