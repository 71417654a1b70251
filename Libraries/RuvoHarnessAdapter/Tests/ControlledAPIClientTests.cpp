/*
 * Tests the client that HarnessControl::client puts between a caller and a model client. A
 * ScriptedClient plays the model and records what reaches it, while a TurnController on a manual
 * clock holds the turn's limits and a refused card. A request goes through the wrapped client to a
 * script, and drain collects the relayed events and the final error. The tests then ask the
 * controller whether another model call is allowed, or compare the recorded requests with those
 * sent. The started helper begins the turn first; usage and cards are then booked to turn 1.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarnessAdapter/Control/ControlledTool.hpp>
#include <RuvoHarnessAdapter/Control/HarnessControl.hpp>
#include <RuvoHarnessAdapter/Control/TurnLimitReached.hpp>
#include <RuvoHarnessAdapter/Tools/ToolOutcomeMetadata.hpp>
#include <RuvoHarnessAdapter/Tools/ToolTraitCarrying.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace RuvoHarnessAdapter;
using AgentAbilitiesCore::ToolTrait;
using Platform::Concurrency::AsyncThrowingStream;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
using RuvoDomain::TurnPolicy;
using RuvoHarness::APIMessageRequest;
using RuvoHarness::APIStreamEvent;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using RuvoHarness::ToolChoice;
using RuvoHarness::ToolOutcome;
using RuvoHarness::UsageSnapshot;
using RuvoHarnessAdapterTests::toolContext;
using Stream = AsyncThrowingStream<APIStreamEvent>;

using RuvoHarnessAdapterTests::cardTool;

using RuvoHarnessAdapterTests::waitUntil;

/// Fixed identity and time, so equal words give equal messages.
ConversationMessage text(std::string words) {
    return ConversationMessage(*Platform::Foundation::UUID::parse("6F1C3D9A-2B4E-4F60-8A71-0C5D2E3F4A5B"),
                               Platform::Foundation::Date(), ConversationMessage::Role::assistant,
                               {RuvoHarness::TextBlock{std::move(words)}}, std::nullopt, std::nullopt);
}

/// A model client that answers each call with the next script: its events, then an end with or without an error;
/// a script without an end keeps the stream open. Records the requests and the terminations of its streams.
class ScriptedClient final : public RuvoHarness::APIClient {
public:
    // One answer to one call. By default it ends without an error, so a list of events is enough
    // for a normal reply. With ends set to false the error is ignored, because finish is not
    // called.
    struct Script {
        Script() = default;
        Script(std::vector<APIStreamEvent> events, bool ends = true, std::exception_ptr error = nullptr)
            : events(std::move(events)), ends(ends), error(std::move(error)) {}
        std::vector<APIStreamEvent> events;
        bool ends = true;
        std::exception_ptr error;
    };

    explicit ScriptedClient(std::vector<Script> scripts) : scripts_(std::move(scripts)) {}

    // Call n plays scripts_[n - 1]: the first request makes requests_ one long and so picks index
    // 0. A call beyond the last script throws std::out_of_range, but its request is already
    // recorded by then, so a test without scripts can still tell that the base was reached.
    Stream streamMessage(APIMessageRequest request) override {
        Script script;
        {
            // Recording and picking share one lock, so two calls at once cannot get the same
            // script.
            const std::lock_guard lock(mutex_);
            requests_.push_back(request);
            script = scripts_.at(requests_.size() - 1);
        }
        auto [stream, continuation] = Stream::makeStream();
        // Set before the first event or end, so no termination can come before the counter is in
        // place. The handler holds a bare this, so the client has to outlive its streams.
        continuation.onTermination([this](Platform::Concurrency::StreamTermination) { ++terminations; });
        // The events are yielded before the caller has the stream, so the script relies on the
        // stream to buffer them.
        for (auto& event : script.events) {
            continuation.yield(std::move(event));
        }
        if (script.ends) {
            continuation.finish(script.error);
        } else {
            // The local continuation goes away when this call returns, so a copy is stored to keep
            // a stream without an end alive.
            const std::lock_guard lock(mutex_);
            open_.push_back(continuation);
        }
        return stream;
    }

    // Returns a copy made under the lock, so a test can poll it while a call on another thread
    // adds a request.
    std::vector<APIMessageRequest> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

    std::atomic<int> terminations = 0;

private:
    mutable std::mutex mutex_;
    std::vector<Script> scripts_;             // guarded by mutex_
    std::vector<APIMessageRequest> requests_; // guarded by mutex_
    std::vector<Stream::Continuation> open_;  // guarded by mutex_
};

// Equal choices give equal requests, because text fixes the identity and time of the message.
// Tests can therefore compare the result with what the base received, and a changed tool choice
// shows up as a difference.
APIMessageRequest request(ToolChoice choice = ToolChoice::auto_()) {
    return APIMessageRequest{RuvoHarness::Model(RuvoHarness::ModelVendor::anthropic, "model-x", 200000),
                             {text("Hi")},
                             "You help.",
                             1024,
                             {},
                             std::move(choice)};
}

struct Drained {
    std::vector<APIStreamEvent> events;
    std::exception_ptr error;
};

// Blocks until the stream ends or throws, and keeps the events that came before an error. A stream
// that stays open needs something else to end it, so the open scripts are not read through this
// helper.
Drained drain(const Stream& stream) {
    Drained drained;
    auto events = stream.makeIterator();
    try {
        while (auto event = events.next()) {
            drained.events.push_back(std::move(*event));
        }
    } catch (...) {
        drained.error = std::current_exception();
    }
    return drained;
}

// An exception_ptr can be inspected only by rethrowing it. A null pointer and an error of another
// type both give nullopt, so a comparison with an expected limit fails for either.
std::optional<TurnLimitReached::Limit> limitOf(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const TurnLimitReached& reached) {
        return reached.limit();
    } catch (...) {
    }
    return std::nullopt;
}

// Registers the card tool's trait before the turn begins, so the controller knows which tool shows
// a card even in tests that never wrap a registry.
std::shared_ptr<TurnController> started(TurnPolicy policy, std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    auto controller = TurnController::make(std::move(policy), std::nullopt, TurnController::defaultSelectionWaitLimit,
                                           std::move(clock));
    controller->registerTraits({{cardTool, {ToolTrait::showsConfirmationCard}}});
    controller->beginTurn(std::nullopt);
    return controller;
}

// The first four counts make 100 + 20 + 5 + 3 = 128. The last, 50, is the reasoning count, which
// the budget leaves out; with it the sum would be 178.
const UsageSnapshot usage128{100, 20, 5, 3, 50};

TEST(ControlledAPIClient, TokensCountInputOutputAndCacheButNotReasoning) {
    // A budget of 128 is used up exactly and refuses the next call, while 129 leaves one token and
    // allows it. If reasoning counted, 129 would be refused too.
    for (const auto& [budget, refused] : std::vector<std::pair<std::int64_t, bool>>{{128, true}, {129, false}}) {
        const auto clock = std::make_shared<ManualClock>();
        const auto controller = started(TurnPolicy(8, std::nullopt, budget, std::nullopt, false, false), clock);
        const auto base = std::make_shared<ScriptedClient>(std::vector<ScriptedClient::Script>{
            {{APIStreamEvent::textDelta("Hel"),
              APIStreamEvent::messageComplete(text("Hello"), usage128, "end_turn")}}});
        const auto client = HarnessControl::client(base, controller);
        const auto drained = drain(client->streamMessage(request()));
        EXPECT_EQ(drained.error, nullptr);
        EXPECT_EQ(drained.events,
                  (std::vector<APIStreamEvent>{APIStreamEvent::textDelta("Hel"),
                                               APIStreamEvent::messageComplete(text("Hello"), usage128, "end_turn")}));
        if (refused) {
            EXPECT_THROW((void)controller->modelCallAllowance(), TurnLimitReached);
        } else {
            EXPECT_NO_THROW((void)controller->modelCallAllowance());
        }
    }
}

TEST(ControlledAPIClient, ATextOnlyRequestBypassesTheController) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller = started(TurnPolicy(8, std::nullopt, 10, std::nullopt, true, false), clock);
    // Uses 10 of 10 tokens, so a request that could call tools would now fail. The text-only
    // request below must still get through.
    controller->recordTokens(10, 1);
    // The policy holds cards until there is text, so this call is refused and the controller keeps
    // the card.
    ASSERT_FALSE(controller->admitCard(cardTool, {{"scan_id", JSONValue("junk")}}, 1));
    const auto base = std::make_shared<ScriptedClient>(std::vector<ScriptedClient::Script>{
        {{APIStreamEvent::messageComplete(text("Summary."), usage128, "end_turn")}}});
    const auto client = HarnessControl::client(base, controller);
    const auto drained = drain(client->streamMessage(request(ToolChoice::none())));
    EXPECT_EQ(drained.error, nullptr);
    EXPECT_EQ(drained.events,
              (std::vector<APIStreamEvent>{APIStreamEvent::messageComplete(text("Summary."), usage128, "end_turn")}));
    EXPECT_EQ(base->requests(), std::vector<APIMessageRequest>{request(ToolChoice::none())});
    // The held card is still there: nothing of the controller was touched.
    EXPECT_TRUE(controller->takeHeldCard(1).has_value());
}

TEST(ControlledAPIClient, AUsedUpTurnFailsBeforeTheBaseIsCalled) {
    struct Case {
        std::string name;
        TurnPolicy policy;
        std::function<void(TurnController&)> use;
        TurnLimitReached::Limit expected;
    };
    const std::vector<Case> cases = {
        {"model time", TurnPolicy(8, Duration::seconds(std::int64_t{5}), std::nullopt, std::nullopt, false, false),
         [](TurnController& c) { c.recordModelTime(Duration::seconds(std::int64_t{5}), 1); },
         TurnLimitReached::Limit::modelTime},
        {"tokens", TurnPolicy(8, std::nullopt, 100, std::nullopt, false, false),
         [](TurnController& c) { c.recordTokens(100, 1); }, TurnLimitReached::Limit::tokens},
    };
    for (const auto& c : cases) {
        const auto clock = std::make_shared<ManualClock>();
        const auto controller = started(c.policy, clock);
        c.use(*controller);
        // With no scripts any call of the base would throw, and would also leave a request behind
        // for the last check.
        const auto base = std::make_shared<ScriptedClient>(std::vector<ScriptedClient::Script>{});
        // The argument is evaluated before drain enters its try block, so the limit has to arrive
        // through the stream; a throw from streamMessage itself would escape the test.
        const auto drained = drain(HarnessControl::client(base, controller)->streamMessage(request()));
        EXPECT_EQ(limitOf(drained.error), c.expected) << c.name;
        EXPECT_TRUE(drained.events.empty()) << c.name;
        EXPECT_TRUE(base->requests().empty()) << c.name;
    }
}

TEST(ControlledAPIClient, ASilentModelRunsOutOfTimeAndTheTimeIsRecorded) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller =
        started(TurnPolicy(8, Duration::seconds(std::int64_t{2}), std::nullopt, std::nullopt, false, false), clock);
    // One delta and no end: after it the model stays silent, and the deadline is what ends the
    // relayed stream.
    const auto base = std::make_shared<ScriptedClient>(
        std::vector<ScriptedClient::Script>{{{APIStreamEvent::textDelta("Thinking")}, false, nullptr}});
    const auto stream = HarnessControl::client(base, controller)->streamMessage(request());
    auto events = stream.makeIterator();
    // The delta is relayed before the deadline passes, and stays delivered.
    EXPECT_EQ(events.next(), APIStreamEvent::textDelta("Thinking"));
    // The deadline must be sleeping on the clock before time moves; advancing earlier could leave
    // it waiting for time that has already passed.
    clock->waitForSleepers(1);
    clock->advance(Duration::seconds(std::int64_t{2}));
    try {
        (void)events.next();
        FAIL() << "the stream did not fail";
    } catch (const TurnLimitReached& reached) {
        EXPECT_EQ(reached.limit(), TurnLimitReached::Limit::modelTime);
    }
    // The base stream may be terminated on another thread after the reader has seen the error, so
    // the count is polled.
    waitUntil([&] { return base->terminations == 1; });
    EXPECT_EQ(base->terminations, 1);
    // The silent call took 2 of the turn's 2 seconds, so the next one is refused. This shows that
    // the time of a call cut off by the deadline is booked as well.
    try {
        (void)controller->modelCallAllowance();
        FAIL() << "the turn's model time is not used up";
    } catch (const TurnLimitReached& reached) {
        EXPECT_EQ(reached.limit(), TurnLimitReached::Limit::modelTime);
    }
}

TEST(ControlledAPIClient, AnErrorOfTheBaseEndsTheStreamAfterTheTimeIsRecorded) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller =
        started(TurnPolicy(8, Duration::seconds(std::int64_t{2}), std::nullopt, std::nullopt, false, false), clock);
    const auto base = std::make_shared<ScriptedClient>(
        std::vector<ScriptedClient::Script>{{{}, true, std::make_exception_ptr(std::runtime_error("overloaded"))}});
    const auto drained = drain(HarnessControl::client(base, controller)->streamMessage(request()));
    ASSERT_NE(drained.error, nullptr);
    EXPECT_THROW(std::rethrow_exception(drained.error), std::runtime_error);
    // The manual clock never moves, so the failed call costs 0 of its 2 seconds and the turn may
    // go on.
    EXPECT_NO_THROW((void)controller->modelCallAllowance());
}

TEST(ControlledAPIClient, AHeldCardIsReplayedAfterATextOnlyReply) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller = started(TurnPolicy(8, std::nullopt, std::nullopt, std::nullopt, true, false), clock);
    const JSONValue::Object arguments{{"scan_id", JSONValue("junk")}, {"filter", JSONValue("logs")}};
    // Refused for want of text and kept with its arguments, which must come back unchanged in the
    // replayed tool use.
    ASSERT_FALSE(controller->admitCard(cardTool, arguments, 1));
    const auto base = std::make_shared<ScriptedClient>(std::vector<ScriptedClient::Script>{
        {{APIStreamEvent::messageComplete(text("These are caches."), usage128, "end_turn")}},
        {{APIStreamEvent::messageComplete(text("Done."), usage128, "end_turn")}}});
    const auto client = HarnessControl::client(base, controller);

    const auto drained = drain(client->streamMessage(request()));
    ASSERT_EQ(drained.error, nullptr);
    ASSERT_EQ(drained.events.size(), 1u);
    // The card is added to the model's own final message: the text stays first, a tool use
    // follows, and the stop reason changes from end_turn to tool_use. The usage stays that of the
    // model.
    const auto& complete = *drained.events[0].ifMessageComplete();
    EXPECT_EQ(complete.stopReason, "tool_use");
    EXPECT_EQ(complete.usage, usage128);
    ASSERT_EQ(complete.message.content.size(), 2u);
    EXPECT_EQ(complete.message.text(), "These are caches.");
    const auto uses = complete.message.toolUses();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].name, cardTool);
    EXPECT_EQ(uses[0].input, arguments);
    // The prefix toolu_spw_ has 10 characters and 32 lower-case hex digits follow, which makes 42.
    // The search below starts at index 10 to skip the prefix.
    EXPECT_EQ(uses[0].id.size(), 42u);
    EXPECT_TRUE(uses[0].id.starts_with("toolu_spw_"));
    EXPECT_EQ(uses[0].id.find_first_not_of("0123456789abcdef", 10), std::string::npos);

    // Replaying used the card up, so the second reply passes through without a tool use.
    const auto second = drain(client->streamMessage(request()));
    EXPECT_EQ(second.events,
              (std::vector<APIStreamEvent>{APIStreamEvent::messageComplete(text("Done."), usage128, "end_turn")}));
    const auto requests = base->requests();
    ASSERT_EQ(requests.size(), 2u);
    // While a card is held, the request goes out with tool choice none, so that the model answers
    // in text. Once the card is gone, the caller's request is sent as it was.
    EXPECT_EQ(requests[0], request(ToolChoice::none()));
    EXPECT_EQ(requests[1], request());
}

TEST(ControlledAPIClient, ACardTakenByAFailedCallIsGone) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller = started(TurnPolicy(8, std::nullopt, std::nullopt, std::nullopt, true, false), clock);
    ASSERT_FALSE(controller->admitCard(cardTool, {{"scan_id", JSONValue("junk")}}, 1));
    // The first call fails after part of its text. The card was taken for that call and is not put
    // back, so the retry gets neither a tool use nor a forced tool choice.
    const auto base = std::make_shared<ScriptedClient>(std::vector<ScriptedClient::Script>{
        {{APIStreamEvent::textDelta("These")}, true, std::make_exception_ptr(std::runtime_error("reset"))},
        {{APIStreamEvent::messageComplete(text("Again."), usage128, "end_turn")}}});
    const auto client = HarnessControl::client(base, controller);
    EXPECT_NE(drain(client->streamMessage(request())).error, nullptr);
    const auto retried = drain(client->streamMessage(request()));
    EXPECT_EQ(retried.events,
              (std::vector<APIStreamEvent>{APIStreamEvent::messageComplete(text("Again."), usage128, "end_turn")}));
    EXPECT_EQ(base->requests().at(1), request());
}

TEST(ControlledAPIClient, DroppingTheStreamCancelsTheBaseCall) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller = started(TurnPolicy(8, std::nullopt, std::nullopt, std::nullopt, false, false), clock);
    const auto base = std::make_shared<ScriptedClient>(std::vector<ScriptedClient::Script>{{{}, false, nullptr}});
    {
        const auto stream = HarnessControl::client(base, controller)->streamMessage(request());
        // Waits until the base has the request, so that dropping the stream meets a call in
        // progress. The script never ends by itself, so the termination counted below comes from
        // the drop.
        waitUntil([&] { return base->requests().size() == 1; });
    }
    waitUntil([&] { return base->terminations == 1; });
}

/// A card tool the engine would run once the replayed tool use arrives.
class CardTool final : public RuvoHarness::BaseTool, public ToolTraitCarrying {
public:
    std::string name() const override { return cardTool; }
    std::string description() const override { return "Shows the card."; }
    JSONValue inputSchema() const override {
        return JSONValue(
            JSONValue::Object{{"type", "object"}, {"properties", JSONValue::Object{{"scan_id", JSONValue::Object{}}}}});
    }
    ToolOutcome execute(const JSONValue::Object&, const RuvoHarness::ToolExecutionContext&) const override {
        ++runs;
        return ToolOutcome::success("Card shown.", std::nullopt);
    }
    std::unordered_set<ToolTrait> traits() const override { return {ToolTrait::showsConfirmationCard}; }
    mutable std::atomic<int> runs = 0;
};

TEST(ControlledAPIClient, ARefusedCardComesBackAfterTheTextAndIsAdmitted) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller = started(TurnPolicy(8, std::nullopt, std::nullopt, std::nullopt, true, false), clock);
    RuvoHarness::ToolRegistry registry;
    const auto card = std::make_shared<CardTool>();
    registry.registerTool(card);
    // Wrapping follows registration, so the registry hands out the controlled version of the card
    // tool from here on.
    HarnessControl::wrapTools(registry, controller);
    const JSONValue::Object arguments{{"scan_id", JSONValue("junk")}};

    // Nothing has been said in this turn, so the wrapper refuses and holds the card without
    // running the base tool.
    const auto refused = registry.get(cardTool)->execute(arguments, toolContext());
    EXPECT_EQ(RuvoHarnessAdapter::readOutcomeMetadata(refused.metadata).code, "text_before_card");
    EXPECT_EQ(card->runs, 0);

    const auto base = std::make_shared<ScriptedClient>(std::vector<ScriptedClient::Script>{
        {{APIStreamEvent::messageComplete(text("These are caches; removing them is safe."), usage128, "end_turn")}}});
    const auto drained = drain(HarnessControl::client(base, controller)->streamMessage(request()));
    ASSERT_EQ(drained.error, nullptr);
    EXPECT_EQ(base->requests().at(0).toolChoice, ToolChoice::none());
    const auto uses = drained.events.at(0).ifMessageComplete()->message.toolUses();
    ASSERT_EQ(uses.size(), 1u);

    // Runs the replayed use as an engine would, by the name and input taken from the reply. The
    // text has now been given, so the same arguments that were refused are admitted.
    const auto replayed = registry.get(uses[0].name)->execute(uses[0].input, toolContext());
    EXPECT_EQ(replayed, ToolOutcome::success("Card shown.", std::nullopt));
    EXPECT_EQ(card->runs, 1);
}

} // namespace
