/*
 * Tests the compactor that asks a model to summarise a conversation. A scripted client records
 * each request and replays fixed events, so one side of the tests inspects what was sent and the
 * other what the compactor makes of the answer. The outcome is either a trimmed summary or an
 * error, and the compactor keeps a count of failures in a row that the last tests follow across
 * calls.
 */
#include <RuvoHarness/Engine/LLMCompactor.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>

#include "MessageFixtures.hpp"

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

namespace RuvoHarness {
namespace {

using Fixtures::assistant;
using Fixtures::text;
using Fixtures::user;
using APIEventStream = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>;

// A type of its own, so that EXPECT_THROW proves the client's error reaches the caller unchanged
// and is not wrapped in a SummarizerError.
struct Overloaded : std::runtime_error {
    Overloaded() : std::runtime_error("overloaded") {}
};

/// Answers every call with the same events, then the same end.
class RepeatingClient final : public APIClient {
public:
    RepeatingClient(std::vector<APIStreamEvent> events, std::exception_ptr failure = nullptr)
        : events_(std::move(events)), failure_(std::move(failure)) {}

    // The lock covers just the recording of the request. The whole answer is queued and the stream
    // finished before it is returned, so the reader needs no second thread to feed it.
    APIEventStream streamMessage(APIMessageRequest request) override {
        {
            const std::lock_guard lock(mutex_);
            requests.push_back(std::move(request));
        }
        auto parts = APIEventStream::makeStream();
        for (const auto& event : events_) {
            parts.continuation.yield(event);
        }
        // A null failure ends the stream normally; otherwise the reader gets all the events first
        // and then the exception.
        parts.continuation.finish(failure_);
        return parts.stream;
    }

    // Affects later calls, which lets one client fail first and then recover while the compactor
    // keeps its count.
    void setFailure(std::exception_ptr failure) { failure_ = std::move(failure); }

    std::vector<APIMessageRequest> requests;

private:
    std::mutex mutex_;
    std::vector<APIStreamEvent> events_;
    std::exception_ptr failure_;
};

// The usage numbers are the ones the request test expects back with the summary. Pass another stop
// reason to play a cut-off answer.
APIStreamEvent summaryComplete(std::vector<ContentBlock> content, std::optional<std::string> stopReason = "end_turn") {
    return APIStreamEvent::messageComplete(assistant(50, std::move(content)), UsageSnapshot{7, 3, 0, 0, 0},
                                           std::move(stopReason));
}

// Each call builds an equal request, because the fixtures derive ids and dates from the given
// numbers. Tests can therefore compare what was sent with a fresh copy. Changing the message texts
// also moves the 13-token estimate that the size cases depend on.
CompactionRequest compactionRequest() {
    return CompactionRequest{{user(1, {text("plan the trip")}), assistant(2, {text("sure")})},
                             Model(ModelVendor::anthropic, "claude-x", 200000),
                             "Be brief.",
                             4096,
                             std::nullopt,
                             {JSONValue::Object{{"name", "Read"}}}};
}

TEST(LLMCompactorTests, InstructionTextIsTheRequestTheUserPieceAndTheReminder) {
    const std::string plain = compactionInstructions(std::nullopt);
    // The parts are a request of 3248 characters, a blank line made of 2 newlines, and a reminder
    // of 78, which makes 3328. Any edit to the wording has to update these numbers, the line count
    // below and the split point used for the steered text.
    EXPECT_EQ(TokenEstimator::characterCount(plain), 3248 + 2 + 78);
    EXPECT_EQ(compactionInstructions(""), plain);
    EXPECT_TRUE(plain.starts_with("<system-reminder kind=\"compaction_request\">\nHarness request, not a user turn"));
    EXPECT_TRUE(plain.ends_with(
        "6. Files and sources:\n   - [path]: [read, created or modified; what changed]; [URL fetched]: [what it was, "
        "in "
        "one line]\n</example>\n\nReminder: text only, no tool calls. Output only the summary, nothing after it."));
    EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), 40 + 2);

    const std::string steered = compactionInstructions("Only the budget.");
    // The user's piece goes in at character 3248, between the request and the blank line that
    // leads to the reminder, so the reminder still comes last.
    EXPECT_EQ(steered, plain.substr(0, 3248) +
                           "\n\nInstructions for this summary from user:\n<user-instruction>Only the budget."
                           "</user-instruction>" +
                           plain.substr(3248));
}

TEST(LLMCompactorTests, SendsTheSanitisedConversationAndOneInstructionMessageWithToolsForbidden) {
    auto client = std::make_shared<RepeatingClient>(std::vector{summaryComplete({text("  The summary.\n")})});
    LLMCompactor compactor(client);
    const auto summary = compactor.summarize(compactionRequest());
    EXPECT_EQ(summary.text, "The summary.");
    EXPECT_EQ(summary.usage, (UsageSnapshot{7, 3, 0, 0, 0}));

    // An ASSERT, since the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(client->requests.size(), 1U);
    const auto& sent = client->requests[0];
    EXPECT_EQ(sent.model, compactionRequest().model);
    EXPECT_EQ(sent.systemPrompt, "Be brief.");
    EXPECT_EQ(sent.maxTokens, 4096);
    EXPECT_EQ(sent.tools, compactionRequest().tools);
    // The tools are still sent along, yet the model is told not to call them; the summary has to
    // arrive as text.
    EXPECT_EQ(sent.toolChoice, ToolChoice::none());
    // Two conversation messages plus the instruction, which comes last and is sent as a user
    // message.
    ASSERT_EQ(sent.messages.size(), 3U);
    EXPECT_EQ(sent.messages[0], compactionRequest().messages[0]);
    const auto& instruction = sent.messages[2];
    EXPECT_EQ(instruction.role, ConversationMessage::Role::user);
    EXPECT_EQ(instruction.content, std::vector<ContentBlock>{TextBlock{compactionInstructions(std::nullopt)}});
    EXPECT_EQ(instruction.origin, std::nullopt);
    EXPECT_EQ(instruction.usage, std::nullopt);
}

TEST(LLMCompactorTests, TheStreamDecidesTheSummaryOrItsFailure) {
    struct Case {
        const char* name;
        std::vector<APIStreamEvent> events;
        // Each case fills either this or the error and leaves the other empty.
        std::optional<std::string> summary;
        std::optional<SummarizerError> error;
    };
    // Text deltas never count as a summary; only a complete message does, and the last one wins. A
    // stop reason of max_tokens or length rejects the text even though some arrived. The size
    // limit is inclusive: 52 characters pass against an estimate of 13 tokens and 53 do not, which
    // fits four characters to a token, rounded up to 14.
    const Case cases[] = {
        {"the second complete message wins",
         {APIStreamEvent::textDelta("ignored"), summaryComplete({text("first")}), summaryComplete({text("second")})},
         "second",
         std::nullopt},
        {"cut off on the Anthropic wire",
         {summaryComplete({text("half")}, "max_tokens")},
         std::nullopt,
         SummarizerError::truncatedSummary("max_tokens")},
        {"cut off on the OpenAI wire",
         {summaryComplete({text("half")}, "length")},
         std::nullopt,
         SummarizerError::truncatedSummary("length")},
        {"white space only", {summaryComplete({text(" \n\t ")})}, std::nullopt, SummarizerError::emptySummary()},
        {"reasoning only",
         {summaryComplete({ReasoningBlock{"thinking", "anthropic.messages", std::nullopt}})},
         std::nullopt,
         SummarizerError::emptySummary()},
        {"no complete message",
         {APIStreamEvent::textDelta("partial")},
         std::nullopt,
         SummarizerError::incompleteResponse()},
        // The conversation is estimated at 13 tokens.
        {"as long as the conversation",
         {summaryComplete({text(std::string(52, 's'))})},
         std::string(52, 's'),
         std::nullopt},
        {"longer than the conversation",
         {summaryComplete({text(std::string(53, 's'))})},
         std::nullopt,
         SummarizerError::oversizedSummary()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new compactor for each case keeps the failure count from carrying over.
        LLMCompactor compactor(std::make_shared<RepeatingClient>(c.events));
        try {
            const auto summary = compactor.summarize(compactionRequest());
            // When an error was expected, c.summary is empty and equals no text, so a wrong
            // success fails here. The comparison in the catch block works the same way for a wrong
            // failure.
            EXPECT_EQ(summary.text, c.summary);
        } catch (const SummarizerError& error) {
            EXPECT_EQ(error, c.error) << error.description();
        }
        EXPECT_EQ(compactor.consecutiveFailures(), c.error ? 1 : 0);
    }
    EXPECT_EQ(SummarizerError::truncatedSummary("length").description(),
              "Summarizer output was truncated (finish_reason=length)");
}

TEST(LLMCompactorTests, FailuresCountInARowSuccessResetsAndCancellationIsNoFailure) {
    // The client delivers a good summary and then fails, so the test also shows that a complete
    // message does not rescue a stream that ends in an error.
    auto flaky = std::make_shared<RepeatingClient>(std::vector{summaryComplete({text("fine")})},
                                                   std::make_exception_ptr(Overloaded()));
    LLMCompactor failing(flaky);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_THROW((void)failing.summarize(compactionRequest()), Overloaded);
        EXPECT_EQ(failing.consecutiveFailures(), attempt);
    }
    EXPECT_EQ(failing.failureLimit(), 3);
    // The count now stands at the limit of 3, and the next call still reaches the client.
    // summarize() does not refuse by itself, and one success brings the count back to 0.
    flaky->setFailure(nullptr);
    EXPECT_EQ(failing.summarize(compactionRequest()).text, "fine");
    EXPECT_EQ(failing.consecutiveFailures(), 0);

    auto client = std::make_shared<RepeatingClient>(std::vector{summaryComplete({text("fine")})});
    LLMCompactor compactor(client);
    // The stream of a cancelled task ends quietly; the summary still counts as cancelled, not failed.
    Platform::Concurrency::Task<void> cancelled([&] {
        // Cancelling from inside the task makes sure the flag is set before summarize() starts; a
        // cancel from outside could come too late.
        Platform::Concurrency::TaskContext::current().cancel();
        (void)compactor.summarize(compactionRequest());
    });
    // value() waits for the task and rethrows its error, so the count is read after the work has
    // ended.
    EXPECT_THROW(cancelled.value(), Platform::Concurrency::CancellationError);
    EXPECT_EQ(compactor.consecutiveFailures(), 0);
}

} // namespace
} // namespace RuvoHarness
