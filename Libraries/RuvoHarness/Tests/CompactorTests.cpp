/*
 * Checks how a conversation is shrunk to fit its token budget, by replacing old images with notes,
 * trimming old tool results and, in a crop, dropping the oldest messages. The helpers build
 * configurations, messages and expected notes, and thresholds are mostly derived from the same
 * estimator that the compactor's totals are checked against, so the tests do not fix its token
 * counts. `compact` works against the first threshold passed to `config` and `crop` against the
 * second. The trimming functions are tested directly first, and their results then serve as
 * expected values for whole conversations. The last test registers a global tracer provider and
 * clears it again.
 */
#include <RuvoHarness/Engine/Compactor.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Tracing/SpanAttributes.hpp>

#include "MessageFixtures.hpp"

#include <Platform/Core/Testing/FailingAllocations.hpp>
#include <Platform/Tracing/InMemorySpanProcessor.hpp>
#include <Platform/Tracing/RecordingTracerProvider.hpp>
#include <Platform/Tracing/TracerProvider.hpp>

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

using Fixtures::assistant;
using Fixtures::text;
using Fixtures::user;
using Platform::Foundation::URL;

// Also passed as a threshold where a test needs one that its small conversations cannot reach,
// while 0 is one they always reach.
constexpr std::int64_t window = 1'000'000;

// The values 0.4 and 400 decide how much of an old tool result stays: 0.4 of its characters, but
// at least 400. A result of 10000 characters keeps 4000, and one of 401 keeps 400. `protectedTail`
// counts messages at the end of the conversation, not tokens.
CompactorConfig config(std::int64_t compactAt, std::int64_t summarizeAt, std::int64_t protectedTail = 0,
                       std::int64_t retainedImages = 2) {
    return CompactorConfig{{true, TokenBudget::tokens(summarizeAt)},
                           TokenBudget::tokens(compactAt),
                           TokenBudget::tokens(window),
                           0.4,
                           400,
                           protectedTail,
                           retainedImages};
}

CompactionContext context(std::int64_t systemPromptTokens = 0) {
    return CompactionContext{Model(ModelVendor::anthropic, "claude-x", window), systemPromptTokens, 0, 0};
}

// The repeating digits make a cut at a wrong offset visible, unless it is off by a multiple of
// ten.
std::string digits(std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text.push_back(static_cast<char>('0' + index % 10));
    }
    return text;
}

ContentBlock image(const std::string& path) {
    return BinaryReferenceBlock{std::nullopt, FileURLRef(URL::fileURL(path)), std::nullopt};
}

// The extra `kept` object lets a comparison of whole blocks show that trimming replaces the parts
// and leaves the rest of the result alone.
ContentBlock toolResult(const std::string& id, std::vector<ToolResult> parts) {
    return ToolResultBlock(id, ToolResultBlock::Status::success(), std::move(parts), JSONValue::Object{{"kept", true}});
}

std::string note(const std::string& path) {
    return "[image elided to save context \u2014 re-view " + path + " with the ViewImage tool]";
}

// Covers the messages only. System prompt tokens given to `context` have to be added by the test.
std::int64_t estimate(const std::vector<ConversationMessage>& messages) {
    return TokenEstimator::estimate(messages, ModelVendor::anthropic);
}

TEST(CompactorTests, TrimmedTextKeepsTwoThirdsHeadMarkerAndTail) {
    struct Case {
        std::size_t characters;
        std::int64_t keep;
        std::size_t head;
        std::string marker;
        std::size_t tail;
    };
    // The marker counts toward `keep`. For 10000 and 4000 it has 32 characters, which leaves 3968:
    // 2645 for the head and 1323 for the tail. Its number is the length minus `keep`, here 6000.
    // In the last case the marker alone is longer than 10, so it is returned without any of the
    // text.
    const Case cases[] = {
        {10000, 4000, 2645, "\n... [truncated 6000 chars] ...\n", 1323},
        {800, 400, 246, "\n... [truncated 400 chars] ...\n", 123},
        {100, 10, 0, "\n... [truncated 90 chars] ...\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characters);
        const std::string original = digits(c.characters);
        EXPECT_EQ(Compactor::trimmedText(original, c.keep),
                  original.substr(0, c.head) + c.marker + original.substr(c.characters - c.tail));
    }
    EXPECT_EQ(Compactor::trimmedText("short", 5), "short");
    // Characters are user-perceived: each family emoji is one.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    std::string emoji;
    for (int index = 0; index < 60; ++index) {
        emoji += family;
    }
    // The marker has 30 characters, so 10 of the 40 are left: six emoji in front and four behind.
    // Each emoji is 18 bytes, so counting bytes or code points would cut somewhere else.
    const std::string trimmed = Compactor::trimmedText(emoji, 40);
    EXPECT_EQ(TokenEstimator::characterCount(trimmed), 40);
    EXPECT_TRUE(
        trimmed.starts_with(family + family + family + family + family + family + "\n... [truncated 20 chars]"));
}

TEST(CompactorTests, TrimmedToTokensKeepsTheWholeCharactersThatFitAroundTheMarker) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    std::string families;
    std::string crlf;
    for (int index = 0; index < 60; ++index) {
        families += family + "ab";
        crlf += "line\r\n";
    }
    // No two scalars in a row that a cluster must end between, over several thousand characters.
    std::string letters;
    for (int index = 0; index < 3000; ++index) {
        letters += "\u00E9 \u0436";
    }
    struct Case {
        const char* name;
        std::string text;
        std::int64_t keepTokens;
        std::size_t headBytes;
        std::string marker;
        std::size_t tailBytes;
    };
    // Here the marker gives the characters really left out: 10000 - 656 - 328 = 9016. In
    // "families" a unit is 20 bytes but 3 characters, so 180 - 3 - 2 = 175. In "lines" `\r\n` is
    // one character, so each line has 5: the head holds 35, the tail 18, and 300 - 53 = 247. A
    // budget of 0 still yields the marker.
    const Case cases[] = {
        {"digits", digits(10000), 1000, 656, "\n... [truncated 9016 chars] ...\n", 328},
        {"families", families, 40, 20, "\n... [truncated 175 chars] ...\n", 2},
        {"lines", crlf, 30, 42, "\n... [truncated 247 chars] ...\n", 22},
        {"letters", letters, 1000, 655, "\n... [truncated 8410 chars] ...\n", 328},
        {"nothing to keep", digits(100), 0, 0, "\n... [truncated 100 chars] ...\n", 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string cut = Compactor::trimmedToTokens(each.text, each.keepTokens);
        EXPECT_EQ(cut, each.text.substr(0, each.headBytes) + each.marker +
                           each.text.substr(each.text.size() - each.tailBytes));
    }
    EXPECT_EQ(Compactor::trimmedToTokens("short", 5), "short");
}

TEST(CompactorTests, TrimmedToTokensHoldsLittleMoreThanTheCutOfALongText) {
    using Platform::Core::Testing::FailingAllocations;
    // Without this support the guard below could not detect a large allocation, so the test is
    // skipped and not passed.
    if (!FailingAllocations::available) {
        GTEST_SKIP() << "allocations cannot be made to fail in this build";
    }
    // A long reply of digits, then of letters that no two in a row may be cut between without the break iterator.
    std::string text = digits(500'000);
    for (int index = 0; index < 250'000; ++index) {
        text += "\u00E9 ";
    }
    // Declared outside the block so that the result outlives the guard, and the checks, which
    // allocate for themselves, run after it has ended.
    std::string cut;
    {
        // A piece or an offset kept for each character would take many times the text.
        const FailingAllocations failing(text.size());
        EXPECT_NO_THROW(cut = Compactor::trimmedToTokens(text, 1000));
    }
    // The budget covers the marker as well as the kept text.
    EXPECT_LE(TokenEstimator::estimate(cut), 1000);
    EXPECT_TRUE(cut.starts_with("0123")) << cut.substr(0, 10);
    EXPECT_TRUE(cut.ends_with("\u00E9 \u00E9 ")) << cut.substr(cut.size() - 10);
}

TEST(CompactorTests, BelowTheThresholdNothingChangesAndTheSystemPromptCounts) {
    const std::vector messages{user(1, {text(digits(2000))}), assistant(2, {text("ok")})};
    const auto total = estimate(messages);
    // The threshold is one above the total, so the conversation is just below it and must come
    // back unchanged.
    Compactor compactor(config(total + 1, window));
    const auto result = compactor.compact(messages, context());
    EXPECT_EQ(result.messages, messages);
    EXPECT_EQ(result.originalTokens, total);
    EXPECT_EQ(result.newTokens, total);
    EXPECT_FALSE(result.didShrink());

    const std::vector old{user(1, {toolResult("t", {ToolResult::text(digits(1000))})}), assistant(2, {text("ok")})};
    // The system prompt alone reaches the threshold of `total + 1`, so the old tool result is
    // trimmed although the messages are small. The reported original size includes the prompt.
    const auto pruned = compactor.compact(old, context(total + 1));
    EXPECT_TRUE(pruned.didShrink());
    EXPECT_EQ(pruned.originalTokens, estimate(old) + total + 1);
}

TEST(CompactorTests, ImagesBeyondTheNewestAreElidedOutsideTheProtectedTail) {
    const std::vector messages{
        user(1, {image("/i/1.png"),
                 toolResult("t", {ToolResult::text("see"),
                                  ToolResult::image(BinaryReferenceBlock{
                                      "image/png", FileURLRef(URL::fileURL("/i/2.png")), std::nullopt})})}),
        user(2, {image("/i/3.png")}),
        user(3, {image("/i/4.png")}),
        user(4, {image("/i/5.png")}),
    };
    // With two images retained, counted from the end, 4 and 5 stay and 1 to 3 become notes. An
    // image inside a tool result counts like any other, and its neighbouring text stays.
    Compactor compactor(config(0, window));
    auto result = compactor.compact(messages, context());
    const std::vector expected{
        user(1,
             {text(note("/i/1.png")), toolResult("t", {ToolResult::text("see"), ToolResult::text(note("/i/2.png"))})}),
        user(2, {text(note("/i/3.png"))}),
        messages[2],
        messages[3],
    };
    EXPECT_EQ(result.messages, expected);
    EXPECT_EQ(result.newTokens, estimate(expected));

    // Elision does not stop once the total is below the threshold: the first note alone gets there.
    const auto noteSaving =
        estimate(messages) - estimate(std::vector{user(1, {text(note("/i/1.png")), messages[0].content[1]}),
                                                  messages[1], messages[2], messages[3]});
    // If the messages came to 5000 tokens and the first note saved 1000, the threshold would be
    // 4001 and the total 4000 after one elision. Images 2 and 3 must still be replaced.
    Compactor barely(config(estimate(messages) - noteSaving + 1, window));
    EXPECT_EQ(barely.compact(messages, context()).messages, expected);

    // Images of the protected tail count among the newest but are never elided.
    const std::vector tail{user(1, {image("/o.png")}), user(2, {image("/a.png"), image("/b.png")}),
                           user(3, {image("/c.png"), image("/d.png")})};
    // The last two messages are protected. The newest two images are `/c.png` and `/d.png`, so
    // `/a.png` and `/b.png` are beyond the count, yet they stay because of where they are. Only
    // `/o.png` is replaced.
    Compactor protecting(config(0, window, 2));
    EXPECT_EQ(protecting.compact(tail, context()).messages,
              (std::vector{user(1, {text(note("/o.png"))}), tail[1], tail[2]}));
}

TEST(CompactorTests, OldToolResultsAreTrimmedWhileTheTotalStaysAtTheThreshold) {
    const std::string mixedText = digits(1000);
    const std::vector messages{
        user(1, {toolResult("a", {ToolResult::text(digits(400))}), toolResult("b", {ToolResult::text(digits(401))})}),
        user(2, {toolResult("c", {ToolResult::text(digits(10000))})}),
        user(3, {toolResult("d", {ToolResult::text(mixedText),
                                  ToolResult::image(BinaryReferenceBlock{
                                      std::nullopt, FileURLRef(URL::fileURL("/x.png")), std::nullopt})})}),
        user(4, {toolResult("e", {ToolResult::text(digits(5000))})}),
    };
    // The threshold is met again once "c" is trimmed: "d" keeps its parts, "e" is in the protected tail.
    const auto total = estimate(messages);
    // Ten retained images keep elision out of this test. Trimming goes from the oldest result on
    // and checks the total as it goes: "b" does not save the 1400 tokens needed, "c" does.
    Compactor compactor(config(total - 1400, window, 1, 10));
    const auto result = compactor.compact(messages, context());
    ASSERT_EQ(result.messages.size(), 4U);
    // A result of exactly 400 characters is at the minimum and stays whole, while 401 characters
    // are already trimmed.
    EXPECT_EQ(result.messages[0].content[0], messages[0].content[0]);
    EXPECT_EQ(result.messages[0].content[1],
              toolResult("b", {ToolResult::text(Compactor::trimmedText(digits(401), 400))}));
    EXPECT_EQ(result.messages[1].content[0],
              toolResult("c", {ToolResult::text(Compactor::trimmedText(digits(10000), 4000))}));
    EXPECT_EQ(result.messages[2], messages[2]);
    EXPECT_EQ(result.messages[3], messages[3]);
    EXPECT_EQ(result.newTokens, estimate(result.messages));

    // Trimming stops inside a message as soon as the total is below the threshold.
    const std::vector twoInOne{user(1, {toolResult("x", {ToolResult::text(digits(10000))}),
                                        toolResult("y", {ToolResult::text(digits(10000))})}),
                               user(2, {})};
    // Trimming "x" saves more than the 100 tokens needed, so "y" in the same message stays whole.
    // The empty second message is there to take the one protected place.
    Compactor once(config(estimate(twoInOne) - 100, window, 1, 10));
    const auto trimmedOnce = once.compact(twoInOne, context());
    EXPECT_EQ(trimmedOnce.messages[0].content[0],
              toolResult("x", {ToolResult::text(Compactor::trimmedText(digits(10000), 4000))}));
    EXPECT_EQ(trimmedOnce.messages[0].content[1], twoInOne[0].content[1]);

    // With the threshold out of reach every old result is trimmed, an image part flattening as "[image]".
    Compactor everything(config(0, window, 1, 10));
    const auto all = everything.compact(messages, context());
    // The parts are joined into a single text before trimming: 1000 digits plus the 8 characters
    // of `\n[image]` make 1008, and 0.4 of that, rounded down, is 403. Below the threshold, as
    // above, the image part would have stayed an image.
    EXPECT_EQ(all.messages[2].content[0],
              toolResult("d", {ToolResult::text(Compactor::trimmedText(mixedText + "\n[image]", 403))}));
    EXPECT_EQ(all.messages[3], messages[3]);
}

TEST(CompactorTests, CropDropsTheOldestBehindACheckpointMarker) {
    const auto checkpoint = ConversationMessage::compactionCheckpoint("earlier", WireModelID("claude-x"));
    std::vector messages{checkpoint};
    for (int number = 1; number <= 6; ++number) {
        messages.push_back(user(number, {text(digits(400))}));
    }
    // The six numbered messages have the same text length, so one estimate stands for each of
    // them.
    const auto perMessage = TokenEstimator::estimate(messages[1], ModelVendor::anthropic);
    const auto total = estimate(messages);
    // Dropping three messages brings the total below the target.
    Compactor compactor(config(window, total - 2 * perMessage, 2));
    // Of the seven messages the checkpoint stays, three are dropped and three remain. With the
    // added marker that makes five. Dropping two would only bring the total down to the target,
    // and it has to be below.
    const auto result = compactor.crop(messages, context());
    ASSERT_EQ(result.messages.size(), 5U);
    // The leading checkpoint is neither dropped nor counted in the marker's number, and the marker
    // goes directly after it.
    EXPECT_EQ(result.messages[0], checkpoint);
    const auto& marker = result.messages[1];
    EXPECT_EQ(marker.role, ConversationMessage::Role::user);
    EXPECT_EQ(marker.content, std::vector<ContentBlock>{CompactionSummaryBlock(
                                  "[earlier conversation: 3 message(s) elided due to context pressure]")});
    // The marker is itself a compaction checkpoint, although it holds only a count and no summary
    // of what was dropped.
    EXPECT_TRUE(marker.isCompactionCheckpoint());
    EXPECT_EQ(marker.origin, (MessageOrigin{std::nullopt, std::nullopt, "0.6.2", MessageOrigin::Source::harness}));
    EXPECT_EQ(result.messages[2], messages[4]);
    EXPECT_EQ(result.originalTokens, total);
    EXPECT_EQ(result.newTokens, estimate(result.messages));

    // A crop of the cropped messages keeps the marker in front.
    EXPECT_EQ(compactor.crop(result.messages, context()).messages.front(), checkpoint);

    // Ten protected messages are more than the seven present, so nothing may be dropped even with
    // a target of 0, and no marker is added.
    Compactor protectingAll(config(window, 0, 10));
    EXPECT_EQ(protectingAll.crop(messages, context()).messages, messages);
    EXPECT_TRUE(compactor.crop({}, context()).messages.empty());
    // A total one below the target also leaves the messages as they are.
    Compactor fitting(config(window, total + 1));
    EXPECT_EQ(fitting.crop(messages, context()).messages, messages);
}

TEST(CompactorTests, BothOperationsRecordTheirSizesOnASpan) {
    auto processor = std::make_shared<Platform::Tracing::InMemorySpanProcessor>();
    // The provider is global to the process, so it has to be registered before the compactor runs.
    // The test keeps its own pointer to the processor to read the spans later.
    Platform::Tracing::TracerProvider::registerGlobal(
        std::make_shared<Platform::Tracing::RecordingTracerProvider>(processor));
    const std::vector messages{user(1, {toolResult("t", {ToolResult::text(digits(2000))})}), user(2, {})};
    // Both thresholds are 0, so neither operation can return early for lack of pressure.
    Compactor compactor(config(0, 0));
    const auto compacted = compactor.compact(messages, context());
    const auto cropped = compactor.crop(messages, context());
    // Cleared before the first assertion, because a failed `ASSERT` leaves the test at once and
    // later tests would then record into this provider.
    Platform::Tracing::TracerProvider::registerGlobal(nullptr);

    const auto ended = processor->ended();
    ASSERT_EQ(ended.size(), 2U) << "the prune inside crop opens no span";
    // `result` is a reference, so `compacted` and `cropped` have to outlive the loop. The spans
    // are matched to them in the order they ended, `compact` first.
    struct Expected {
        std::string name;
        const CompactionResult& result;
    };
    for (const auto& [span, expected] : {std::pair{ended[0], Expected{"compactor.compact", compacted}},
                                         std::pair{ended[1], Expected{"compactor.crop", cropped}}}) {
        EXPECT_EQ(span.name, expected.name);
        EXPECT_EQ(span.status.code, Platform::Tracing::StatusCode::ok);
        EXPECT_FALSE(span.parentSpanID);
        // The next check dereferences what `find` returns, so the test stops here if the attribute
        // was not recorded.
        ASSERT_TRUE(span.attributes.find(SpanAttributes::compactionOriginalTokens));
        EXPECT_EQ(*span.attributes.find(SpanAttributes::compactionOriginalTokens),
                  Platform::Tracing::AttributeValue(expected.result.originalTokens));
        EXPECT_EQ(*span.attributes.find(SpanAttributes::compactionNewTokens),
                  Platform::Tracing::AttributeValue(expected.result.newTokens));
    }
}

} // namespace
} // namespace RuvoHarness
