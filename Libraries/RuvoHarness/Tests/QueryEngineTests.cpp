/*
 * Drives a query engine with scripted model replies, simple tools and a backend that records what
 * is stored. A test queues scripts on the provider, builds the engine with `make`, submits a
 * prompt and reads the event stream; then it compares events, transcript, requests and stored
 * batches. Scripts are used up in the order they were queued, one per request, and requests for a
 * summary take one too. Where threads must meet at a known point, the tests wait on latches, on
 * the request count or on the backend's call count.
 */
#include "EngineTestSupport.hpp"
#include "MessageFixtures.hpp"

#include <RuvoHarness/Engine/Compactor.hpp>
#include <RuvoHarness/Engine/ContextFit.hpp>
#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace RuvoHarness {
namespace {

using namespace Testing;
using Case = StreamEvent::Case;
using Fixtures::text;
using Platform::Foundation::UUID;

// The last argument is the context window. At 200,000 tokens it is far larger than the
// conversations sent to this model here.
const Model testModel(ModelVendor::anthropic, "model-x", 200000);
// Being nonzero, it lets a test tell usage that came from a model reply from the zero usage
// reported with a seal.
const UsageSnapshot replyUsage{7, 3, 0, 0, 0};

/// Summaries at `summarizeAt` when enabled; nothing is ever pruned or offloaded, and cropping spares the last
/// `protectedTail` messages.
CompactorConfig compactorConfig(bool summarize, std::int64_t summarizeAt = 100000, std::int64_t protectedTail = 0) {
    // The two budgets of 10,000,000 tokens are far beyond any conversation built here, so the
    // steps they govern don't start. Tests choose the rest: a threshold of 1 makes a summary due
    // on each turn, and a tail of 6 covers a three-message conversation entirely.
    return CompactorConfig{{summarize, TokenBudget::tokens(summarizeAt)},
                           TokenBudget::tokens(10'000'000),
                           TokenBudget::tokens(10'000'000),
                           0.4,
                           400,
                           protectedTail,
                           2};
}

/// The estimate of everything a request sends but the reply's reserve.
std::int64_t requestTokens(const APIMessageRequest& request) {
    // An absent system prompt counts as empty text. The sum is meant to be held against the window
    // less the reply's reserve: for `smallWindow` that is 4,000 - 1,000 = 3,000.
    return TokenEstimator::estimate(request.messages, request.model.vendor()) +
           TokenEstimator::estimate(request.systemPrompt.value_or("")) + ContextFit::schemaTokens(request.tools);
}

// Every reply built here has the same fixture number and usage. Tests therefore look for the ID
// that the engine announced in its start event, not for one chosen here.
APIStreamEvent complete(std::vector<ContentBlock> content, std::optional<std::string> stopReason = "end_turn") {
    return APIStreamEvent::messageComplete(Fixtures::assistant(99, std::move(content)), replyUsage,
                                           std::move(stopReason));
}

ContentBlock toolUse(std::string id, std::string name) {
    return ToolUseBlock{std::move(id), {}, std::move(name)};
}

/// The seal a message carries; none when it carries none.
std::optional<TurnSealBlock> sealOf(const ConversationMessage& message) {
    // The first seal found is returned, so a message with several would show only that one.
    for (const auto& block : message.content) {
        if (const auto* seal = block.as<TurnSealBlock>()) {
            return *seal;
        }
    }
    return std::nullopt;
}

// `provider`, `registry` and `gate` exist from the start, while `backend` and `engine` are null
// until a test calls `make`. GoogleTest builds a new fixture for each test, so no state carries
// over between tests; a test that loops over cases has to renew the provider and call `make`
// itself.
class QueryEngineTests : public testing::Test {
protected:
    // `Fast` returns at once. `Slow` first has to get through the latch of the same name, which
    // lets a test decide when it finishes. Its lambda holds `this`, so it must not run after the
    // fixture is gone.
    void SetUp() override {
        registry->registerTool(std::make_shared<FunctionTool>(
            "Fast", [](const auto&, const auto&) { return ToolOutcome::success("fast done", std::nullopt); }));
        registry->registerTool(std::make_shared<FunctionTool>("Slow", [this](const auto&, const auto&) {
            latches.pass("Slow");
            return ToolOutcome::success("slow done", std::nullopt);
        }));
    }

    // `failing` lists the backend calls, counted from 1, that throw. The engine is given the
    // provider that is current at this moment, so a test that swaps `provider` must do it before
    // calling this; scripts may be queued before or after. Each call also starts with an empty
    // backend record.
    void make(std::int64_t maxTurns = 10, CompactorConfig config = compactorConfig(false), std::set<int> failing = {},
              const Model& model = testModel) {
        backend = std::make_shared<RecordingBackend>(std::move(failing));
        engine = std::make_shared<QueryEngine>(
            provider, registry, gate, Platform::Foundation::URL::fileURL("/tmp", true), model, "Be brief.", maxTurns,
            1000, std::make_shared<Compactor>(config), nullptr, false, std::nullopt,
            ToolConcurrencyConfig::defaultConfig(),
            DeviceInformation{"device-1", "Desk", DeviceInformation::Platform::macOS}, backend, "session-1");
    }

    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    std::shared_ptr<ToolRegistry> registry = std::make_shared<ToolRegistry>();
    std::shared_ptr<ListGate> gate = std::make_shared<ListGate>();
    std::shared_ptr<RecordingBackend> backend;
    std::shared_ptr<QueryEngine> engine;
    Latches latches;
};

TEST_F(QueryEngineTests, AnAnswerWithoutToolsStreamsStartDeltasAndCompletionThenEndsCleanly) {
    make();
    // The retry notice arrives between two pieces of text. It is passed on in place and doesn't
    // start a second message.
    provider->add({APIStreamEvent::textDelta("Hel"), APIStreamEvent::retry("busy", 1, 3, 0.5),
                   APIStreamEvent::textDelta("lo"), complete({text("Hello")})});

    const Collected turn = collect(engine->submitMessage("hi", std::nullopt));

    EXPECT_FALSE(turn.error);
    ASSERT_EQ(turn.kinds(), (std::vector<Case>{Case::assistantMessageStarted, Case::assistantTextDelta, Case::retry,
                                               Case::assistantTextDelta, Case::assistantMessageComplete}));
    // The ID goes out before any text, and the finished message and the stored one must carry the
    // same ID, so a reader can match them up.
    const UUID announced = turn.events[0].as<StreamEvent::AssistantMessageStarted>()->messageID;
    EXPECT_EQ(turn.events[1], StreamEvent::assistantTextDelta("Hel"));
    EXPECT_EQ(turn.events[2], StreamEvent::retry("busy", 1, 3, 0.5));
    const auto* done = turn.events[4].as<StreamEvent::AssistantMessageComplete>();
    EXPECT_EQ(done->message.messageID, announced);
    EXPECT_EQ(done->usage, replyUsage);

    const auto messages = engine->messages();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0].content, std::vector<ContentBlock>{text("hi")});
    // A prompt is marked as the user's and carries the device that was passed to `make`.
    EXPECT_EQ(messages[0].origin, (MessageOrigin{DeviceContext{"device-1", "Desk", "macOS"}, std::nullopt, "0.6.2",
                                                 MessageOrigin::Source::user}));
    EXPECT_EQ(messages[1], done->message);
    // Prompt and reply are stored in two batches, so a failure while storing the reply doesn't
    // take the prompt with it.
    EXPECT_EQ(backend->appended(), (std::vector<std::vector<UUID>>{{messages[0].messageID}, {announced}}));
    EXPECT_EQ(engine->lastTurnUsage(), replyUsage);
    const auto request = provider->requests().at(0);
    EXPECT_EQ(request.messages, std::vector<ConversationMessage>{messages[0]});
    EXPECT_EQ(request.systemPrompt, "Be brief.");
    EXPECT_EQ(request.maxTokens, 1000);
}

TEST_F(QueryEngineTests, ATwoToolRoundKeepsResultsInCallOrderAndReportsCompletionsInFinishingOrder) {
    make();
    provider->add({complete({text("Working"), toolUse("t1", "Slow"), toolUse("t2", "Fast")}, "tool_use")});
    provider->add({complete({text("Both done")})});

    // `Slow` is called first but held until `Fast` has reported completion. If the tools ran one
    // after another, t1 would wait for a latch that only t2's completion opens, and the test would
    // hang.
    const Collected turn = collect(engine->submitMessage("go", std::nullopt), [&](const StreamEvent& event) {
        if (const auto* completed = event.as<StreamEvent::ToolExecutionCompleted>();
            completed && completed->id == "t2") {
            latches.open("Slow");
        }
    });

    EXPECT_FALSE(turn.error);
    EXPECT_EQ(turn.kinds(), (std::vector<Case>{Case::assistantMessageStarted, Case::assistantMessageComplete,
                                               Case::toolExecutionStarted, Case::toolExecutionStarted,
                                               Case::toolExecutionCompleted, Case::toolExecutionCompleted,
                                               Case::assistantMessageStarted, Case::assistantMessageComplete}));
    EXPECT_EQ(turn.events[4].as<StreamEvent::ToolExecutionCompleted>()->id, "t2");
    EXPECT_EQ(turn.events[5].as<StreamEvent::ToolExecutionCompleted>()->id, "t1");

    const auto messages = engine->messages();
    ASSERT_EQ(messages.size(), 4U);
    // The results go back to the model in the order it made the calls, t1 then t2, although t2
    // finished first.
    std::vector<std::string> answered;
    for (const auto& block : messages[2].content) {
        answered.push_back(block.as<ToolResultBlock>()->toolUseId);
    }
    EXPECT_EQ(answered, (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(messages[2].origin->source, MessageOrigin::Source::tool);
    EXPECT_EQ(messages[3].text(), "Both done");
    // The tool-use reply and its results go to the backend in one batch, so neither is stored
    // without the other.
    EXPECT_EQ(backend->appended(),
              (std::vector<std::vector<UUID>>{
                  {messages[0].messageID}, {messages[1].messageID, messages[2].messageID}, {messages[3].messageID}}));
    // The second request carries the prompt, the reply with the tool calls, and the results.
    EXPECT_EQ(provider->requests().at(1).messages.size(), 3U);
}

TEST_F(QueryEngineTests, TheTurnLimitSealsAfterTheLastAllowedRoundAndALimitOfZeroSendsNoRequest) {
    // This local type hides the alias `Case`, which is why the event kinds are written out in full
    // inside this test.
    struct Case {
        std::int64_t maxTurns;
        std::size_t requests;
        std::vector<StreamEvent::Case> kinds;
    };
    // With a limit of 1 the single round runs in full, tools included, and the seal comes in place
    // of a second request. With 0 the prompt is sealed straight away.
    const std::vector<Case> cases{
        {1,
         1,
         {StreamEvent::Case::assistantMessageStarted, StreamEvent::Case::assistantMessageComplete,
          StreamEvent::Case::status, StreamEvent::Case::toolExecutionStarted, StreamEvent::Case::toolExecutionCompleted,
          StreamEvent::Case::assistantMessageStarted, StreamEvent::Case::assistantMessageComplete}},
        {0, 0, {StreamEvent::Case::assistantMessageStarted, StreamEvent::Case::assistantMessageComplete}},
    };
    for (const auto& c : cases) {
        provider = std::make_shared<ScriptedProvider>();
        // The reply asks for a tool but gives `end_turn` as its reason. The tool runs all the
        // same, and the reason is reported in a status event. With a limit of 0 this script stays
        // unused.
        provider->add({complete({toolUse("t1", "Fast")}, "end_turn")});
        make(c.maxTurns);
        EXPECT_EQ(engine->currentMaxTurns(), c.maxTurns) << "the initialiser stores the limit unchanged";

        const Collected turn = collect(engine->submitMessage("go", std::nullopt));

        EXPECT_FALSE(turn.error);
        EXPECT_EQ(turn.kinds(), c.kinds) << c.maxTurns;
        EXPECT_EQ(provider->requests().size(), c.requests);
        if (c.maxTurns == 1) {
            EXPECT_EQ(turn.events[2], StreamEvent::status("Model stopped with reason: end_turn"));
        }
        // The seal is streamed like a reply, a start and a completion with one ID, but its usage
        // is zero because no model was asked for it.
        const auto* sealed = turn.events.back().as<StreamEvent::AssistantMessageComplete>();
        EXPECT_EQ(sealed->usage, UsageSnapshot::zero());
        EXPECT_EQ(sealed->message.messageID,
                  turn.events[turn.events.size() - 2].as<StreamEvent::AssistantMessageStarted>()->messageID);
        EXPECT_EQ(
            sealOf(sealed->message),
            TurnSealBlock::failed("max_turns", "Reached max_turns (" + std::to_string(c.maxTurns) + "); stopping"));
        const auto messages = engine->messages();
        EXPECT_EQ(messages.back(), sealed->message);
        // A limit of 1 leaves prompt, reply, tool result and seal; a limit of 0 leaves prompt and
        // seal.
        EXPECT_EQ(messages.size(), c.maxTurns == 1 ? 4U : 2U);
    }
}

TEST_F(QueryEngineTests, ACutOffReplyRunsNoToolAndCarriesTheSealInPlaceOfItsToolUses) {
    make();
    // Held so that the run count can be read afterwards; it is the tool object registered in
    // `SetUp`.
    auto fast = std::dynamic_pointer_cast<const FunctionTool>(registry->get("Fast"));
    provider->add({complete({text("Partial"), toolUse("t1", "Fast"), toolUse("t2", "Fast")}, "length")});

    const Collected turn = collect(engine->submitMessage("go", std::nullopt));

    EXPECT_FALSE(turn.error);
    EXPECT_EQ(turn.kinds(), (std::vector<Case>{Case::assistantMessageStarted, Case::assistantMessageComplete}));
    EXPECT_EQ(fast->runs(), 0);
    const auto last = engine->messages().back();
    // Both tool uses are gone and one seal stands in their place, so no call is left waiting for a
    // result, while the text is kept. The seal's code is `max_tokens`, and its message quotes the
    // provider's own word, `length`.
    EXPECT_EQ(last.content, (std::vector<ContentBlock>{
                                text("Partial"),
                                TurnSealBlock::failed("max_tokens", "Model output truncated (finish_reason=length)")}));
    EXPECT_EQ(last.messageID, turn.events[0].as<StreamEvent::AssistantMessageStarted>()->messageID);
    // This message came from the model, so it reports the reply's usage even though it ends in a
    // seal.
    EXPECT_EQ(*turn.events[1].as<StreamEvent::AssistantMessageComplete>(),
              (StreamEvent::AssistantMessageComplete{last, replyUsage}));
}

TEST_F(QueryEngineTests, StreamFailuresSealTheRoundAndEndTheStreamWithTheErrorWhenThereIsOne) {
    struct Case {
        std::string name;
        std::exception_ptr failure;
        TurnSealBlock seal;
        bool endsWithError;
    };
    // A stream that merely stops short ends without an error, and only the seal tells of it. In
    // the other two cases the reader gets both the seal and the provider's error. The
    // authentication error has its own code, the other one the general `api_error`.
    const std::vector<Case> cases{
        {"incomplete", nullptr,
         TurnSealBlock::failed("stream_incomplete", "Stream ended without a complete assistant message"), false},
        {"client error", std::make_exception_ptr(AuthenticationFailure()),
         TurnSealBlock::failed("authentication", "Invalid API key"), true},
        {"other error", std::make_exception_ptr(ProviderFailure()), TurnSealBlock::failed("api_error", "overloaded"),
         true},
    };
    for (const auto& c : cases) {
        provider = std::make_shared<ScriptedProvider>();
        // The script gives one piece of text, then the failure if there is one, and no completed
        // message.
        provider->add({APIStreamEvent::textDelta("par")}, c.failure);
        make();

        const Collected turn = collect(engine->submitMessage("go", std::nullopt));

        // Equal exception pointers mean that the very same exception object came through, not a
        // copy or a wrapper. In the first case both are null.
        EXPECT_EQ(turn.error == c.failure, true) << c.name;
        EXPECT_EQ(turn.kinds(), (std::vector<StreamEvent::Case>{StreamEvent::Case::assistantMessageStarted,
                                                                StreamEvent::Case::assistantTextDelta,
                                                                StreamEvent::Case::assistantMessageComplete}))
            << c.name;
        const auto* sealed = turn.events[2].as<StreamEvent::AssistantMessageComplete>();
        EXPECT_EQ(sealed->usage, UsageSnapshot::zero());
        // The partial text `par` was streamed but is not kept: the stored message holds the seal
        // alone.
        EXPECT_EQ(sealed->message.content, std::vector<ContentBlock>{c.seal}) << c.name;
        EXPECT_EQ(sealed->message.messageID, turn.events[0].as<StreamEvent::AssistantMessageStarted>()->messageID);
        const auto messages = engine->messages();
        ASSERT_EQ(messages.size(), 2U);
        EXPECT_EQ(backend->appended().back(), std::vector<UUID>{messages[1].messageID}) << "the seal is persisted";
    }
}

TEST_F(QueryEngineTests, AnInterruptWhileTheFirstRequestStreamsSealsThePromptWithTheForceFlag) {
    for (const bool force : {false, true}) {
        provider = std::make_shared<ScriptedProvider>();
        // The third argument leaves the stream open after its events, so this turn ends only by
        // being cancelled.
        provider->add({APIStreamEvent::textDelta("th")}, nullptr, true);
        make();
        const auto stream = engine->submitMessage("go", std::nullopt);
        // Makes sure the request has reached the provider, so the interrupt lands while the reply
        // is streaming and not before.
        provider->awaitRequests(1);
        engine->interrupt(force);
        // The turn goes on while this check runs and may already be over. Either the flag is still
        // up, or the seal stands behind the prompt as the second message.
        EXPECT_TRUE(engine->isInterrupting() || engine->messages().size() == 2U);

        const Collected turn = collect(stream);

        EXPECT_FALSE(turn.error);
        EXPECT_EQ(turn.events.back(), StreamEvent::interrupted("Interrupted by user.", force));
        const auto messages = engine->messages();
        ASSERT_EQ(messages.size(), 2U);
        // The force flag has to arrive in two places, the last event and the stored seal.
        EXPECT_EQ(messages[1].content, std::vector<ContentBlock>{TurnSealBlock::cancelled(force)});
        EXPECT_EQ(messages[1].role, ConversationMessage::Role::assistant);
        EXPECT_FALSE(engine->isInterrupting());
        EXPECT_EQ(backend->appended().back(), std::vector<UUID>{messages[1].messageID});
    }
}

TEST_F(QueryEngineTests, AnInterruptDuringToolsKeepsTheResultsUnsealedUntilTheNextPromptSealsThem) {
    make();
    provider->add({complete({toolUse("t1", "Slow")}, "tool_use")});
    const Collected turn = collect(engine->submitMessage("go", std::nullopt), [&](const StreamEvent& event) {
        if (event.kind() == Case::toolExecutionStarted) {
            latches.awaitArrivals(1); // the tool runs, and ignores the cancellation
            // The interrupt must be in place before the latch opens; otherwise the tool could
            // finish and the turn go on to a second request.
            engine->interrupt(false);
            latches.open("Slow");
        }
    });
    EXPECT_FALSE(turn.error);
    EXPECT_EQ(turn.events.back(), StreamEvent::interrupted("Interrupted by user.", false));
    auto messages = engine->messages();
    // Prompt, tool-use reply and result, with no seal yet. The tool's work is kept, and the single
    // request shows that the model was not asked again.
    ASSERT_EQ(messages.size(), 3U);
    EXPECT_EQ(messages[2].content.at(0).as<ToolResultBlock>()->content(), "slow done");
    EXPECT_EQ(provider->requests().size(), 1U);

    provider->add({complete({text("ok")})});
    EXPECT_FALSE(collect(engine->submitMessage("again", std::nullopt)).error);
    messages = engine->messages();
    // The three messages from before, the late seal, the new prompt and its answer make six. The
    // seal goes ahead of the prompt, so the cancelled turn is closed before the next one opens.
    ASSERT_EQ(messages.size(), 6U);
    EXPECT_EQ(messages[3].content, std::vector<ContentBlock>{TurnSealBlock::cancelled(false)});
    EXPECT_EQ(messages[4].text(), "again");
    EXPECT_EQ(messages[5].text(), "ok");
}

TEST_F(QueryEngineTests, DroppingTheReaderCancelsTheTurnWithoutRaisingTheFlag) {
    provider->add({}, nullptr, true);
    make();
    {
        // The stream is destroyed at the end of this block while the request is still open, and
        // `interrupt` is never called. Losing its reader is what cancels the turn.
        const auto stream = engine->submitMessage("go", std::nullopt);
        provider->awaitRequests(1);
    }
    // With no stream left to read to its end, the second backend call is the sign that the turn is
    // over: the first stored the prompt, the second stores the seal.
    backend->awaitCalls(2);
    const auto messages = engine->messages();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[1].content, std::vector<ContentBlock>{TurnSealBlock::cancelled(false)});
}

TEST_F(QueryEngineTests, APersistFailureAtTheEndFailsTheStreamAfterASecondSilentTry) {
    // Call 1 stores the prompt and succeeds, call 2 stores the reply and fails, and call 3 is the
    // second try, which fails too.
    make(10, compactorConfig(false), {2, 3});
    provider->add({complete({text("Hello")})});

    const Collected turn = collect(engine->submitMessage("hi", std::nullopt));

    // The reader still gets the whole reply. No event mentions either failed write; the failure
    // arrives only as the error that ends the stream.
    EXPECT_EQ(turn.kinds(), (std::vector<Case>{Case::assistantMessageStarted, Case::assistantMessageComplete}));
    ASSERT_TRUE(turn.error);
    EXPECT_THROW(std::rethrow_exception(turn.error), PersistFailure);
    EXPECT_EQ(backend->calls(), 3);
}

TEST_F(QueryEngineTests, SettersClampLimitsToOneAndReplacingMessagesMarksThemPersisted) {
    make();
    // The setters raise 0 and -5 to 1, unlike construction, where a limit of 0 is kept as it is.
    for (const std::int64_t value : {0, -5, 1}) {
        engine->setMaxTurns(value);
        engine->setMaxTokens(value);
        EXPECT_EQ(engine->currentMaxTurns(), 1) << value;
        EXPECT_EQ(engine->currentMaxTokens(), 1) << value;
    }
    // No turn is running, so the flag must stay down; left up, it could reach into the next turn.
    engine->interrupt(true);
    EXPECT_FALSE(engine->isInterrupting());

    auto earlier = Fixtures::assistant(2, {text("a")});
    // The zero expected below shows that usage stored on this older reply is not taken for the
    // last turn's.
    earlier.usage = TurnUsage{std::nullopt, std::nullopt, 5, 5, std::nullopt, std::nullopt};
    engine->replaceMessages({Fixtures::user(1, {text("q")}), earlier, Fixtures::user(3, {text("q2")}),
                             Fixtures::assistant(4, {text("b")})});
    EXPECT_EQ(engine->lastTurnUsage(), UsageSnapshot::zero());

    engine->setMaxTurns(10);
    provider->add({complete({text("Hello")})});
    EXPECT_FALSE(collect(engine->submitMessage("hi", std::nullopt)).error);
    const auto messages = engine->messages();
    ASSERT_EQ(messages.size(), 6U);
    // Only the new prompt and its reply are written. The four replaced messages count as stored
    // already, and writing them again would duplicate them.
    EXPECT_EQ(backend->appended(), (std::vector<std::vector<UUID>>{{messages[4].messageID}, {messages[5].messageID}}));
}

TEST_F(QueryEngineTests, APendingResultThatReachesTheThresholdPutsTheCheckpointBeforeThePair) {
    // At four letters a token, the rate behind the 10,000 tokens given for `hugeReply` below,
    // 4,000 letters come to about 1,000 tokens, twice the threshold of 500 set next.
    registry->registerTool(std::make_shared<FunctionTool>(
        "Big", [](const auto&, const auto&) { return ToolOutcome::success(std::string(4000, 'x'), std::nullopt); }));
    make(10, compactorConfig(true, 500));
    // The scripts follow the order of the requests: the tool call, the summary that the large
    // result sets off, and the final answer.
    provider->add({complete({toolUse("t1", "Big")}, "tool_use")});
    provider->add({complete({text("the summary")})});
    provider->add({complete({text("done")})});

    const Collected turn = collect(engine->submitMessage("go", std::nullopt));

    EXPECT_FALSE(turn.error);
    // The summary shows up as a progress event only; its text is not streamed as a reply.
    EXPECT_EQ(turn.kinds(),
              (std::vector<Case>{Case::assistantMessageStarted, Case::assistantMessageComplete,
                                 Case::toolExecutionStarted, Case::toolExecutionCompleted, Case::compactionProgress,
                                 Case::assistantMessageStarted, Case::assistantMessageComplete}));
    const auto messages = engine->messages();
    ASSERT_EQ(messages.size(), 5U);
    // The transcript reads prompt, checkpoint, tool-use reply, result, answer. A checkpoint
    // between the last two of the pair would separate a call from its result, and the pending
    // result must still reach the model.
    EXPECT_TRUE(messages[1].isCompactionCheckpoint());
    EXPECT_EQ(messages[1].text(), "the summary");
    EXPECT_FALSE(messages[2].toolUses().empty());
    EXPECT_EQ(messages[3].content.at(0).kind(), ContentBlock::Case::toolResult);
    EXPECT_EQ(backend->appended().at(1), (std::vector<UUID>{messages[1].messageID}))
        << "the checkpoint is persisted at once";

    // The summary request carries the tool schemas as well, in name order: Big, Fast, Slow,
    // although Big was registered last.
    std::vector<std::string> summaryTools;
    const auto requests = provider->requests();
    for (const auto& schema : requests.at(1).tools) {
        summaryTools.push_back(*schema.ifObject()->at("name").ifString());
    }
    std::vector<std::string> sorted = summaryTools;
    std::ranges::sort(sorted);
    EXPECT_EQ(summaryTools, sorted);
    EXPECT_EQ(summaryTools.size(), 3U);
}

TEST_F(QueryEngineTests, FailedSummariesReportTheirStatusAndThreeInARowStopAutomaticSummaries) {
    // A threshold of one token makes a summary due on each turn, so the run of failures is what
    // stops the attempts.
    make(10, compactorConfig(true, 1));
    engine->replaceMessages({Fixtures::user(1, {text("old")}), Fixtures::assistant(2, {text("older")})});
    for (int turnNumber = 1; turnNumber <= 4; ++turnNumber) {
        // Turns 1 to 3 need two scripts each, a failing summary and an answer. Turn 4 gets the
        // answer alone; if a summary were still tried, it would use up that script.
        if (turnNumber <= 3) {
            provider->add({}, std::make_exception_ptr(ProviderFailure()));
        }
        provider->add({complete({text("answer")})});
        const Collected turn = collect(engine->submitMessage("next", std::nullopt));
        EXPECT_FALSE(turn.error);
        if (turnNumber <= 3) {
            EXPECT_EQ(turn.events.front(),
                      StreamEvent::status("Compaction failed (overloaded); cropping the conversation instead"));
        } else {
            EXPECT_EQ(turn.kinds(), (std::vector<Case>{Case::assistantMessageStarted, Case::assistantMessageComplete}));
        }
    }
    // Three turns with two requests each and one turn with a single request: 3 x 2 + 1 = 7.
    EXPECT_EQ(provider->requests().size(), 7U);
    EXPECT_TRUE(std::ranges::none_of(engine->messages(), &ConversationMessage::isCompactionCheckpoint));
}

TEST_F(QueryEngineTests, ASummaryWhosePersistFailsStillReportsProgressAndTheNextPersistWritesIt) {
    // The first backend call is the one that stores the checkpoint, and it fails.
    make(10, compactorConfig(true, 1), {1});
    engine->replaceMessages({Fixtures::user(1, {text("old")}), Fixtures::assistant(2, {text("older")})});
    provider->add({complete({text("the summary")})});
    provider->add({complete({text("answer")})});

    const Collected turn = collect(engine->submitMessage("next", std::nullopt));

    EXPECT_FALSE(turn.error);
    EXPECT_EQ(turn.kinds(), (std::vector<Case>{Case::compactionProgress, Case::assistantMessageStarted,
                                               Case::assistantMessageComplete}));
    const auto messages = engine->messages();
    ASSERT_EQ(messages.size(), 5U);
    // The checkpoint goes after the old messages but before the prompt still waiting for its
    // answer: old, older, checkpoint, next, answer.
    EXPECT_TRUE(messages[2].isCompactionCheckpoint());
    // The failed call left no batch behind, so the first one recorded holds both the checkpoint
    // and the prompt.
    EXPECT_EQ(backend->appended().at(0), (std::vector<UUID>{messages[2].messageID, messages[3].messageID}));
}

TEST_F(QueryEngineTests, ExplicitCompactionSummarisesWithoutEventsAndThrowsAPersistFailure) {
    // Automatic summaries are switched off here; an explicit call makes one all the same.
    make(10, compactorConfig(false), {1});
    engine->replaceMessages({Fixtures::user(1, {text("old")}), Fixtures::assistant(2, {text("older")})});
    provider->add({complete({text("the summary")})});
    EXPECT_THROW((void)engine->compact("only the budget"), PersistFailure);
    // The checkpoint stays in the transcript although storing it failed, so a caller that catches
    // the error must not assume the conversation is unchanged.
    EXPECT_TRUE(engine->messages().back().isCompactionCheckpoint());

    provider->add({complete({text("second summary")})});
    const CompactionResult result = engine->compact(std::nullopt);
    EXPECT_EQ(result.messages.size(), 1U);
    EXPECT_EQ(result.messages[0].text(), "second summary");
    // The cost of the summary is handed to the caller and does not count as the last turn's usage.
    EXPECT_EQ(result.usage, replyUsage);
    EXPECT_EQ(engine->lastTurnUsage(), UsageSnapshot::zero());
    // The caller's instructions travel in the last message of the summary request.
    EXPECT_NE(provider->requests().at(0).messages.back().text().find("only the budget"), std::string::npos);
}

// A 4,000-token window with 1,000 reserved for the reply, and a stored reply of 10,000 tokens that cropping spares.
const Model smallWindow(ModelVendor::anthropic, "model-x", 4000);
// The two letters show which end a kept piece came from.
const std::string hugeReply = std::string(20000, 'a') + std::string(20000, 'z');

/// `unit` repeated to `bytes` bytes or just over.
std::string repeated(const std::string& unit, std::size_t bytes) {
    // `unit` must not be empty, or the loop would not end. Only whole units are added, so no
    // character is split: the first Japanese phrase takes 21 bytes, and asking for 30,000 bytes
    // gives 1,429 copies, or 30,009 bytes.
    std::string text;
    while (text.size() < bytes) {
        text += unit;
    }
    return text;
}

TEST_F(QueryEngineTests, AMessageLargerThanTheWindowIsCutInTheRequestWithANoteAndStaysWholeInTheTranscript) {
    // Each script costs more than four characters a token: the cut keeps what its estimate lets through, on whole
    // characters.
    const struct {
        const char* name;
        std::string reply;
        std::string head;
        std::string tail;
    } replies[] = {
        {"English", hugeReply, "aaaa", "zzzz"},
        {"Japanese", repeated("日本語の文章。", 30000) + repeated("カタカナ", 30000), "日本語の文章。", "カタカナ"},
        {"emoji families", repeated("👩‍👩‍👧‍👦", 20000) + repeated("🇫🇷", 20000),
         "👩‍👩‍👧‍👦", "🇫🇷"},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.name);
        provider = std::make_shared<ScriptedProvider>();
        // A protected tail of 6 covers all three messages and summaries are off, so neither
        // cropping nor a summary can make room; the long reply itself has to be cut.
        make(10, compactorConfig(false, 100000, 6), {}, smallWindow);
        engine->replaceMessages(
            {Fixtures::user(1, {text("write a lot")}), Fixtures::assistant(2, {text(reply.reply)})});
        provider->add({complete({text("answer")})});

        const Collected turn = collect(engine->submitMessage("next", std::nullopt));

        EXPECT_FALSE(turn.error);
        const APIMessageRequest sent = provider->requests().at(0);
        // The ceiling is the window of 4,000 less the 1,000 reserved for the reply. The lower
        // bound guards the other side: a cut that kept just a few words would pass the first check
        // alone.
        EXPECT_LE(requestTokens(sent), 3000);
        EXPECT_GT(requestTokens(sent), 2900) << "the cut keeps what fits";
        ASSERT_EQ(sent.messages.size(), 3U);
        EXPECT_EQ(sent.messages[0].text(), "write a lot");
        const std::string cut = sent.messages[1].text();
        // Both ends of the reply survive, and the note stands in for the middle.
        EXPECT_TRUE(cut.starts_with(reply.head));
        EXPECT_TRUE(cut.ends_with(reply.tail));
        EXPECT_NE(cut.find("[truncated "), std::string::npos);
        EXPECT_EQ(sent.messages[2].text(), "next");
        // Only the request is shortened, so a later request can start again from the full text.
        EXPECT_EQ(engine->messages().at(1).text(), reply.reply);
    }
}

TEST_F(QueryEngineTests, AFailedOrOverlongSummaryOfAnOversizedConversationLeavesTheTurnToAFittedRequest) {
    struct Scenario {
        const char* name;
        std::vector<APIStreamEvent> summary;
        std::exception_ptr failure;
    };
    // The second summary has 16,000 letters, about 4,000 tokens, which is more than the 3,000 a
    // request may hold. It arrives as a complete reply, yet the turn goes on as if the summary had
    // been refused.
    const Scenario scenarios[] = {
        {"the summary request refused", {}, std::make_exception_ptr(ProviderFailure())},
        {"a summary longer than the window", {complete({text(std::string(16000, 's'))})}, nullptr},
    };
    for (const auto& c : scenarios) {
        SCOPED_TRACE(c.name);
        provider = std::make_shared<ScriptedProvider>();
        // The stored reply of 10,000 tokens is well over the threshold of 2,000, so a summary is
        // tried before the turn's own request.
        make(10, compactorConfig(true, 2000, 6), {}, smallWindow);
        engine->replaceMessages({Fixtures::user(1, {text("write a lot")}), Fixtures::assistant(2, {text(hugeReply)})});
        provider->add(c.summary, c.failure);
        provider->add({complete({text("answer")})});

        const Collected turn = collect(engine->submitMessage("next", std::nullopt));

        EXPECT_FALSE(turn.error);
        ASSERT_FALSE(turn.events.empty());
        // The reader first hears of the trouble through a status event, and the turn still ends
        // with a complete answer.
        EXPECT_EQ(turn.events.front().kind(), Case::status);
        EXPECT_EQ(turn.kinds().back(), Case::assistantMessageComplete);
        const auto requests = provider->requests();
        // One attempt at a summary and one request for the turn; the summary is not tried again
        // within the turn.
        ASSERT_EQ(requests.size(), 2U);
        // The request for a summary must fit the window as well, even though the conversation it
        // covers does not.
        EXPECT_LE(requestTokens(requests[0]), 3000) << "the summary request";
        EXPECT_LE(requestTokens(requests[1]), 3000) << "the turn's request";
        // A summary that can't be used leaves no checkpoint behind, so the transcript is not
        // replaced by text that would not fit either.
        EXPECT_TRUE(std::ranges::none_of(engine->messages(), &ConversationMessage::isCompactionCheckpoint));
        EXPECT_EQ(engine->messages().back().text(), "answer");
    }
}

} // namespace
} // namespace RuvoHarness
