/*
 * Pins down the data that goes to model providers and comes back from them: requests, tool
 * choices, token counts and finished replies. The small builders at the top and `completion`
 * further down make the inputs, and the tests compare whole values or exact JSON text, so a
 * renamed key or a changed default shows up as a failure. Token counts are followed from decoding
 * through addition to the per-turn form. A finished reply is followed until it is stamped with its
 * model, request and usage.
 */
#include <RuvoHarness/Model/APIMessageRequest.hpp>
#include <RuvoHarness/Model/AnthropicStopReason.hpp>
#include <RuvoHarness/Model/OpenAIFinishReason.hpp>
#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Model/StreamCompletion.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/TokensOutput.hpp>
#include <RuvoHarness/Model/ToolChoice.hpp>
#include <RuvoHarness/Model/UsageSnapshot.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::UUID;

// Gives each message a random ID and the current time, so two messages built alike still differ; a
// test has to keep the object it built to compare against it. Usage and origin are filled in so
// that a copy which dropped them would be noticed.
ConversationMessage harnessMessage(ConversationMessage::Role role, std::vector<ContentBlock> content) {
    TurnUsage usage;
    usage.inputTokens = 3;
    MessageOrigin origin;
    origin.source = MessageOrigin::Source::harness;
    return ConversationMessage(UUID::random(), Date::now(), role, std::move(content), usage, origin);
}

ReasoningBlock reasoning(std::string text) {
    return ReasoningBlock{std::move(text), "anthropic.messages", {}};
}

// Sets a tool, a named tool choice and the default token limit, so a copy that lost one of these
// fields would no longer equal the original.
APIMessageRequest requestOf(std::vector<ConversationMessage> messages) {
    return APIMessageRequest{Model(ModelVendor::anthropic, "anthropic/claude-sonnet-5-5", 200000),
                             std::move(messages),
                             std::nullopt,
                             TokensOutput::default_,
                             {JSONValue::Object{{"name", "Read"}}},
                             ToolChoice::tool("Read")};
}

// These are the words the public provider APIs use, so their spelling is fixed from outside.
// Running out of tokens is `max_tokens` in one vocabulary and `length` in the other.
TEST(ProviderContractTests, VocabularyConstants) {
    EXPECT_EQ(TokensOutput::default_, 32000);
    EXPECT_EQ(AnthropicStopReason::endTurn, "end_turn");
    EXPECT_EQ(AnthropicStopReason::maxTokens, "max_tokens");
    EXPECT_EQ(AnthropicStopReason::stopSequence, "stop_sequence");
    EXPECT_EQ(AnthropicStopReason::toolUse, "tool_use");
    EXPECT_EQ(OpenAIFinishReason::length, "length");
}

// Equality needs the same case and, for a named tool, the same name: Read equals Read, but neither
// Write nor auto. Asking auto for its tool name gives no value.
TEST(ProviderContractTests, ToolChoicesCompareByCaseAndName) {
    EXPECT_EQ(ToolChoice::tool("Read"), ToolChoice::tool("Read"));
    EXPECT_NE(ToolChoice::tool("Read"), ToolChoice::tool("Write"));
    EXPECT_NE(ToolChoice::tool("Read"), ToolChoice::auto_());
    EXPECT_EQ(ToolChoice::none(), ToolChoice::none());
    EXPECT_NE(ToolChoice::none(), ToolChoice::required());
    EXPECT_EQ(ToolChoice::tool("Read").toolName(), "Read");
    EXPECT_EQ(ToolChoice::auto_().toolName(), std::nullopt);
}

TEST(ProviderContractTests, StrippingReasoningKeepsEveryMessageAndTheOtherBlocksInOrder) {
    const auto mixed = harnessMessage(ConversationMessage::Role::assistant,
                                      {TextBlock{"a"}, reasoning("think"), TextBlock{"b"}, reasoning("more")});
    // A message with nothing but reasoning must survive with empty content. Dropping it would lose
    // its place, ID and usage.
    const auto onlyReasoning = harnessMessage(ConversationMessage::Role::assistant, {reasoning("only")});
    const auto plain = harnessMessage(ConversationMessage::Role::user, {TextBlock{"hi"}});
    const APIMessageRequest original = requestOf({plain, mixed, onlyReasoning});

    const APIMessageRequest stripped = original.strippingReasoning();

    // Stops the test on a wrong count, because the indexing below would otherwise run past the
    // end.
    ASSERT_EQ(stripped.messages.size(), 3u);
    EXPECT_EQ(stripped.messages[0], plain);
    EXPECT_EQ(stripped.messages[1].content, (std::vector<ContentBlock>{TextBlock{"a"}, TextBlock{"b"}}));
    EXPECT_TRUE(stripped.messages[2].content.empty());
    // Everything but the content has to come through unchanged, even in the message that lost all
    // its blocks.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& before = original.messages[i];
        const auto& after = stripped.messages[i];
        EXPECT_EQ(after.messageID, before.messageID);
        EXPECT_EQ(after.createdAt, before.createdAt);
        EXPECT_EQ(after.role, before.role);
        EXPECT_EQ(after.origin, before.origin);
        EXPECT_EQ(after.usage, before.usage);
    }
    EXPECT_EQ(stripped.model, original.model);
    EXPECT_EQ(stripped.maxTokens, original.maxTokens);
    EXPECT_EQ(stripped.tools, original.tools);
    EXPECT_EQ(stripped.toolChoice, original.toolChoice);
    // The original still has its four blocks: stripping builds a new request and leaves the one it
    // is called on alone.
    EXPECT_EQ(original.messages[1].content.size(), 4u);

    // With no reasoning to take out, the result must equal the input, so here the whole request
    // can be compared at once.
    const APIMessageRequest withoutReasoning = requestOf({plain});
    EXPECT_EQ(withoutReasoning.strippingReasoning(), withoutReasoning);
}

TEST(UsageSnapshotTests, AddingAndReportedReasoning) {
    const UsageSnapshot call{10, 5, 100, 50, 7};
    // Zero is the starting point of a sum: adding a call to it gives that call, and adding the
    // call again doubles all five fields, reasoning included.
    UsageSnapshot total = UsageSnapshot::zero();
    total.add(call);
    EXPECT_EQ(total, call);
    total.add(call);
    EXPECT_EQ(total, (UsageSnapshot{20, 10, 200, 100, 14}));

    // Counts from a provider's report or a stored transcript may be anything; sums stop at the 64-bit limits.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    // Field by field: most + 1 stays at most, least - 1 stays at least, (most - 1) + 1 reaches
    // most exactly, 1 + most stays at most, and 0 + least is exactly least. Plain signed addition
    // would overflow in three of these, which is undefined behaviour in C++.
    UsageSnapshot extreme{most, least, most - 1, 1, 0};
    extreme.add(UsageSnapshot{1, -1, 1, most, least});
    EXPECT_EQ(extreme, (UsageSnapshot{most, least, most, most, least}));

    // Only a positive count is reported. Zero and negative counts both come back as no value.
    EXPECT_EQ((UsageSnapshot{.reasoningTokens = 0}).reportedReasoningTokens(), std::nullopt);
    EXPECT_EQ((UsageSnapshot{.reasoningTokens = -3}).reportedReasoningTokens(), std::nullopt);
    EXPECT_EQ((UsageSnapshot{.reasoningTokens = 1}).reportedReasoningTokens(), 1);
}

TEST(UsageSnapshotTests, JSONFormWritesAllFiveCountsAndDefaultsReasoning) {
    // Keys come out in alphabetical order and zeros are written too, which is why the text can be
    // compared exactly.
    EXPECT_EQ(defaultJSONEncoder().encode(UsageSnapshot{10, 5, 0, 0, 0}),
              R"({"cacheCreationInputTokens":0,"cacheReadInputTokens":0,"inputTokens":10,"outputTokens":5,)"
              R"("reasoningTokens":0})");
    // Without `reasoningTokens` the count becomes 0. In the struct, cache reads come before cache
    // creation, so 3 and 4 land in that order although the encoder writes creation first.
    EXPECT_EQ(defaultJSONDecoder().decode<UsageSnapshot>(
                  R"({"inputTokens":1,"outputTokens":2,"cacheReadInputTokens":3,"cacheCreationInputTokens":4})"),
              (UsageSnapshot{1, 2, 3, 4, 0}));
    // An unknown key such as `extra` is ignored, so data with more fields than these still
    // decodes.
    EXPECT_EQ(defaultJSONDecoder().decode<UsageSnapshot>(
                  R"({"inputTokens":1,"outputTokens":2,"cacheReadInputTokens":3,"cacheCreationInputTokens":4,)"
                  R"("reasoningTokens":5,"extra":true})"),
              (UsageSnapshot{1, 2, 3, 4, 5}));

    // Each of these must throw: a missing input, cache read or cache creation count, a number in
    // quotes, a fraction, and 9223372036854775808, which is one more than a signed 64-bit integer
    // holds. Decoding refuses that last value, whereas addition stops at the limit.
    for (const char* broken : {
             R"({"outputTokens":2,"cacheReadInputTokens":3,"cacheCreationInputTokens":4})",
             R"({"inputTokens":1,"outputTokens":2,"cacheCreationInputTokens":4})",
             R"({"inputTokens":1,"outputTokens":2,"cacheReadInputTokens":3})",
             R"({"inputTokens":"1","outputTokens":2,"cacheReadInputTokens":3,"cacheCreationInputTokens":4})",
             R"({"inputTokens":1.5,"outputTokens":2,"cacheReadInputTokens":3,"cacheCreationInputTokens":4})",
             R"({"inputTokens":9223372036854775808,"outputTokens":2,"cacheReadInputTokens":3,)"
             R"("cacheCreationInputTokens":4})",
         }) {
        SCOPED_TRACE(broken);
        EXPECT_THROW((void)defaultJSONDecoder().decode<UsageSnapshot>(broken), Platform::Foundation::DecodingError);
    }
}

TEST(UsageSnapshotTests, TurnUsageKeepsPositiveExtrasAndTotalsWithoutReasoning) {
    struct Case {
        UsageSnapshot snapshot;
        std::string json;
    };
    // The total is input + output + cache read + cache creation, as in 10 + 5 + 100 + 50 = 165.
    // Reasoning is left out: with 7 reasoning tokens the total is still 15. A negative cache count
    // is not written but still counts, so 10 + 5 - 1 gives 14. The largest 64-bit input plus 5
    // stays at the limit.
    const Case cases[] = {
        {{10, 5, 0, 0, 0}, R"({"inputTokens":10,"outputTokens":5,"totalTokens":15})"},
        {{10, 5, 100, 50, 0},
         R"({"cacheCreationTokens":50,"cacheReadTokens":100,"inputTokens":10,"outputTokens":5,"totalTokens":165})"},
        {{10, 5, 0, 0, 7}, R"({"inputTokens":10,"outputTokens":5,"reasoningTokens":7,"totalTokens":15})"},
        {{10, 5, -1, 0, -2}, R"({"inputTokens":10,"outputTokens":5,"totalTokens":14})"},
        {{std::numeric_limits<std::int64_t>::max(), 5, 0, 0, 0},
         R"({"inputTokens":9223372036854775807,"outputTokens":5,"totalTokens":9223372036854775807})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(defaultJSONEncoder().encode(c.snapshot.turnUsage()), c.json);
    }
}

// The reply's own usage is empty, so usage found on the stamped message can only have come from
// the snapshot passed beside it.
StreamCompletion completion(std::optional<std::string> respondingModel) {
    // The reply's own origin, device included, is replaced whole by the stamp.
    MessageOrigin origin;
    origin.device = DeviceContext{"d1", std::nullopt, "macOS"};
    origin.producerVersion = "other";
    origin.source = MessageOrigin::Source::user;
    const auto reply = ConversationMessage(UUID::random(), Date::now(), ConversationMessage::Role::assistant,
                                           {TextBlock{"Hello"}, reasoning("why")}, std::nullopt, origin);
    return StreamCompletion(reply, UsageSnapshot{10, 5, 0, 0, 0}, "end_turn", std::move(respondingModel));
}

TEST(StreamCompletionTests, StampedMessageIsAModelReplyWithItsUsage) {
    const StreamCompletion reply = completion(std::nullopt);
    const Model model(ModelVendor::anthropic, "anthropic/claude-sonnet-5-5", 200000);

    const ConversationMessage stamped = reply.stampedMessage(model, "req_1");

    // ID, creation time, role and content are kept, the reasoning block included; origin and usage
    // are written anew.
    EXPECT_EQ(stamped.messageID, reply.message().messageID);
    EXPECT_EQ(stamped.createdAt, reply.message().createdAt);
    EXPECT_EQ(stamped.role, ConversationMessage::Role::assistant);
    EXPECT_EQ(stamped.content, reply.message().content);
    // Both optionals are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(stamped.origin && stamped.usage);
    // Nothing of the earlier origin is left: the device is gone, `other` has given way to the
    // harness version, and the source is now the model. An absent value, here the responding
    // model, has no key at all instead of a null.
    EXPECT_EQ(defaultJSONEncoder().encode(*stamped.origin),
              R"({"model":{"fallbackUsed":false,"provider":"anthropic","requestID":"req_1",)"
              R"("requestedModel":"anthropic/claude-sonnet-5-5","stopReason":"end_turn"},)"
              R"("producerVersion":"0.6.2","source":"model"})");
    EXPECT_EQ(defaultJSONEncoder().encode(*stamped.usage), R"({"inputTokens":10,"outputTokens":5,"totalTokens":15})");
    // Taken from a completion that is done with, the message is the same.
    StreamCompletion spent = reply;
    // Works on a copy, since a moved-from object's contents can't be relied on afterwards; `reply`
    // stays whole.
    EXPECT_EQ(std::move(spent).stampedMessage(model, "req_1"), stamped);
}

TEST(StreamCompletionTests, ProviderIsTheLowerCasedVendorUnlessUnknown) {
    struct Case {
        ModelVendor vendor;
        std::optional<std::string> provider;
    };
    // The vendor's name is put in lower case, so `Mistral` becomes `mistral`. The last two cases
    // keep apart the constant `ModelVendor::unknown`, which yields no provider, and a vendor built
    // from the text `unknown`, which is a name like any other.
    const Case cases[] = {
        {ModelVendor::anthropic, "anthropic"}, {ModelVendor::openAI, "openai"}, {"Mistral", "mistral"},
        {ModelVendor::unknown, std::nullopt},  {"unknown", "unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vendor.rawValue);
        const auto stamped = completion("gpt-x-2").stampedMessage(Model(c.vendor, "m-1", 128000), std::nullopt);
        ASSERT_TRUE(stamped.origin && stamped.origin->model);
        const ModelContext& context = *stamped.origin->model;
        EXPECT_EQ(context.provider, c.provider);
        EXPECT_EQ(context.requestID, std::nullopt);
        // The model that answered and the model that was asked for are kept side by side, and
        // neither overwrites the other.
        EXPECT_EQ(context.respondingModel, "gpt-x-2");
        EXPECT_EQ(context.requestedModel, "m-1");
        EXPECT_EQ(stamped.origin->device, std::nullopt);
    }

    // With no provider, request ID or responding model, those three keys are missing from the
    // JSON, while the fallback flag and the stop reason remain.
    const auto unknown = completion(std::nullopt).stampedMessage(Model(ModelVendor::unknown, "m-1", 1), std::nullopt);
    EXPECT_EQ(defaultJSONEncoder().encode(*unknown.origin),
              R"({"model":{"fallbackUsed":false,"requestedModel":"m-1","stopReason":"end_turn"},)"
              R"("producerVersion":"0.6.2","source":"model"})");
}

} // namespace
} // namespace RuvoHarness
