/*
 * Tests ControlledTool, the wrapper that puts a TurnController in front of each tool call, and the
 * permission gate used for chats. A call can be refused before its base tool runs, limited in time
 * if it is read-only, or queued at a gate if it changes something; afterwards its result can gain
 * a reminder and change what the controller expects next. FakeTool and ReadingTool stand in for
 * the base tools and count their calls, so a test can tell a refusal from a run. Tests of blocking
 * calls use semaphores, latches and a manual clock to fix the order of events without real delays.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarnessAdapter/Control/ChatToolPermissionGate.hpp>
#include <RuvoHarnessAdapter/Control/ControlledTool.hpp>
#include <RuvoHarnessAdapter/Control/HarnessControl.hpp>
#include <RuvoHarnessAdapter/Control/HeldCardCodes.hpp>
#include <RuvoHarnessAdapter/Tools/CardSelectionReading.hpp>
#include <RuvoHarnessAdapter/Tools/ToolTraitCarrying.hpp>

#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Tools/ToolInvocation.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <thread>

namespace {

using namespace RuvoHarnessAdapter;
using AgentAbilitiesCore::ToolTrait;
using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
using RuvoDomain::TurnPolicy;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using RuvoHarness::ToolOutcome;
using RuvoHarness::ToolResult;
using RuvoHarness::ToolResultFailure;
using RuvoHarness::ToolUseBlock;
using RuvoHarnessAdapterTests::toolContext;
using Texts = AgentAbilitiesCore::CleanUpTool::Texts;
using ScanTexts = AgentAbilitiesCore::ScanTool::Texts;

// The text has to be a JSON object: the result of ifObject is dereferenced without a check, so an
// array or a number must not be passed.
JSONValue::Object jsonObject(std::string_view text) {
    return *RuvoHarness::defaultJSONDecoder().decode<JSONValue>(text).ifObject();
}

// Model time and tokens stay unlimited here, so an outcome depends on the two card holds and the
// read-only limit alone. Without a limit argument, read-only calls are not timed.
TurnPolicy toolPolicy(bool holdsCardForText, bool holdsCardForSelection,
                      std::optional<Duration> readOnlyLimit = std::nullopt) {
    return TurnPolicy(8, std::nullopt, std::nullopt, readOnlyLimit, holdsCardForText, holdsCardForSelection);
}

// Begins the turn that the tests refer to as 1. Traits are not registered here; they reach the
// controller through wrapTools or registerTraits. Tests that depend on a time limit pass their own
// manual clock.
std::shared_ptr<TurnController> startedController(TurnPolicy turnPolicy,
                                                  std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr) {
    auto controller = TurnController::make(std::move(turnPolicy), "guided-cleanup",
                                           TurnController::defaultSelectionWaitLimit, std::move(clock));
    controller->beginTurn(std::nullopt);
    return controller;
}

using RuvoHarnessAdapterTests::waitUntil;

/// A tool with traits whose calls run `answer`, counted.
class FakeTool : public RuvoHarness::BaseTool, public ToolTraitCarrying {
public:
    // With the defaults the tool counts as mutating and succeeds with "Done.", so a test names
    // just what differs. An answer may also block or throw, which is how slow and failing tools
    // are played.
    FakeTool(
        std::string name, std::unordered_set<ToolTrait> traits, bool readOnly = false,
        std::function<ToolOutcome()> answer = [] { return ToolOutcome::success("Done.", std::nullopt); })
        : name_(std::move(name)), traits_(std::move(traits)), readOnly_(readOnly), answer_(std::move(answer)) {}

    std::string name() const override { return name_; }
    std::string description() const override { return "A tool."; }
    JSONValue inputSchema() const override {
        // Declares scan_id and filter. Refusal metadata lists argument names, and the tests pass
        // undeclared ones such as "other" to see that they are left out.
        return jsonObject(R"({"type":"object","properties":{"scan_id":{"type":"string"},"filter":{}}})");
    }
    bool isReadOnly(const JSONValue::Object&) const override { return readOnly_; }
    ToolOutcome execute(const JSONValue::Object&, const RuvoHarness::ToolExecutionContext&) const override {
        // Counted before the answer runs, so a call that throws or blocks is counted too.
        ++runs;
        return answer_();
    }
    std::unordered_set<ToolTrait> traits() const override { return traits_; }

    // Mutable because execute is const, and atomic because calls can run on other threads than the
    // one that checks the count.
    mutable std::atomic<int> runs = 0;

private:
    std::string name_;
    std::unordered_set<ToolTrait> traits_;
    bool readOnly_;
    std::function<ToolOutcome()> answer_;
};

/// A card tool that also reads the card selection.
class ReadingTool final : public FakeTool, public CardSelectionReading {
public:
    // A state of nullopt plays a tool that can read selections but has no answer for this scan.
    explicit ReadingTool(std::optional<CardSelectionState> state)
        : FakeTool("mcp_sparrowick_clean_up", {ToolTrait::showsConfirmationCard}), state_(state) {}
    // Counts the reads, so a test can check that the selection is not even looked up when the call
    // is decided without it.
    std::optional<CardSelectionState> readCardSelection(const JSONValue::Object&) const override {
        ++reads;
        return state_;
    }
    mutable std::atomic<int> reads = 0;

private:
    std::optional<CardSelectionState> state_;
};

// The refusal expected for a call with a scan_id. The code is pasted into the JSON as it is, so it
// must not contain quotes or backslashes.
ToolOutcome refusal(std::string_view message, std::string_view code) {
    return ToolOutcome::failure(
        ToolResultFailure::Kind::validationFailure, std::string(message), true,
        jsonObject(R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":")" + std::string(code) + R"("})"));
}

TEST(ControlledTools, CardCallsAreRefusedOnlyForWantOfASelectionOrOfText) {
    struct Case {
        std::string name;
        bool holdsForText;
        std::string arguments;
        bool reader;
        std::optional<CardSelectionState> state;
        std::optional<ToolOutcome> refused;
        int expectedReads;
    };
    // Both flags have to be true for a selection refusal; the cases below turn off one at a time
    // and the card then goes through.
    const CardSelectionState unselected{true, true};
    // A scan_id of 7 is not a string, so the call names no scan and the selection is not read. In
    // the text cases the refusal comes first, so the selection is not read there either, even
    // though the base could answer.
    const std::vector<Case> cases = {
        {"no scan", false, R"({"scan_id":7})", true, unselected, std::nullopt, 0},
        {"no selection reader", false, R"({"scan_id":"junk"})", false, std::nullopt, std::nullopt, 0},
        {"a selection version", false, R"({"scan_id":"junk"})", true, CardSelectionState{false, true}, std::nullopt, 1},
        {"no standard items", false, R"({"scan_id":"junk"})", true, CardSelectionState{true, false}, std::nullopt, 1},
        {"no answer", false, R"({"scan_id":"junk"})", true, std::nullopt, std::nullopt, 1},
        {"nothing selected", false, R"({"scan_id":"junk","other":1})", true, unselected,
         refusal(Texts::selectBeforeCardBlock, "select_before_card"), 1},
        {"no text yet", true, R"({"scan_id":"junk"})", true, CardSelectionState{false, true},
         refusal(Texts::textBeforeCardBlock, "text_before_card"), 0},
        {"no text yet and no scan", true, R"({})", true, unselected,
         ToolOutcome::failure(ToolResultFailure::Kind::validationFailure, std::string(Texts::textBeforeCardBlock), true,
                              jsonObject(R"({"sparrowick_argument_keys":[],"sparrowick_code":"text_before_card"})")),
         0},
    };
    for (const auto& c : cases) {
        // Holding for text answers `needsSelectionBeforeCard` only when the policy holds for selections too.
        const auto controller = startedController(toolPolicy(c.holdsForText, !c.holdsForText));
        std::shared_ptr<FakeTool> base;
        std::shared_ptr<ReadingTool> reading;
        if (c.reader) {
            // Both pointers share one object. For a plain FakeTool, reading stays null and the
            // check of the read count is skipped.
            base = reading = std::make_shared<ReadingTool>(c.state);
        } else {
            base = std::make_shared<FakeTool>("mcp_sparrowick_clean_up",
                                              std::unordered_set<ToolTrait>{ToolTrait::showsConfirmationCard});
        }
        const ControlledTool tool(base, controller, true);
        const auto outcome = tool.execute(jsonObject(c.arguments), toolContext());
        // A refused call must match the expected outcome in full, metadata included, and must
        // leave the base untouched.
        if (c.refused) {
            EXPECT_EQ(outcome, *c.refused) << c.name;
            EXPECT_EQ(base->runs, 0) << c.name;
        } else {
            EXPECT_EQ(outcome, ToolOutcome::success("Done.", std::nullopt)) << c.name;
            EXPECT_EQ(base->runs, 1) << c.name;
        }
        if (reading) {
            EXPECT_EQ(reading->reads, c.expectedReads) << c.name;
        }
    }
    // A selection refusal happens once per scan and turn; the second call goes on.
    const auto controller = startedController(toolPolicy(false, true));
    // The state stays unselected for both calls, so the second success comes from the controller
    // remembering its first refusal, not from a changed selection.
    const ControlledTool tool(std::make_shared<ReadingTool>(CardSelectionState{true, true}), controller, true);
    EXPECT_EQ(tool.execute(jsonObject(R"({"scan_id":"junk"})"), toolContext()).status.kind(),
              ToolOutcome::Status::Case::failure);
    EXPECT_EQ(tool.execute(jsonObject(R"({"scan_id":"junk"})"), toolContext()).status, ToolOutcome::Status::success());
    // These are the two codes that mark a held or refused card, the same ones the refusals above
    // carry.
    EXPECT_EQ(heldCardCodes(), (std::unordered_set<std::string>{"text_before_card", "select_before_card"}));
}

TEST(ControlledTools, CardResultsGetTheReminderThatFitsTheirCard) {
    const auto failed = [] { return ToolOutcome::failure(ToolResultFailure::Kind::notFound, "No.", true, {}); };
    struct Case {
        std::string name;
        bool withCardTool;
        std::unordered_set<ToolTrait> traits;
        std::function<ToolOutcome()> answer;
        std::vector<ToolResult> expectedBlocks;
        TurnController::CardReply expectedReply;
    };
    const auto done = [] { return ToolOutcome::success("Done.", std::nullopt); };
    // A reminder needs three things: a successful result, the producesCardResults trait and a card
    // tool in the registry. The controller's reply state needs the first two: without a card tool
    // the reminder is missing, yet the reply still goes back to awaited.
    const std::vector<Case> cases = {
        {"card results",
         true,
         {ToolTrait::producesCardResults},
         done,
         {ToolResult::text("Done."), ToolResult::text(std::string(ScanTexts::cardReminderBlock))},
         TurnController::CardReply::awaited},
        {"unticked card results",
         true,
         {ToolTrait::producesCardResults, ToolTrait::startsWithNothingTicked},
         done,
         {ToolResult::text("Done."), ToolResult::text(std::string(ScanTexts::cardReminderAfterUntickedScanBlock))},
         TurnController::CardReply::awaited},
        {"failed card results",
         true,
         {ToolTrait::producesCardResults},
         failed,
         {ToolResult::text("No.")},
         TurnController::CardReply::said},
        {"no card results", true, {}, done, {ToolResult::text("Done.")}, TurnController::CardReply::said},
        {"no card tool in the registry",
         false,
         {ToolTrait::producesCardResults},
         done,
         {ToolResult::text("Done.")},
         TurnController::CardReply::awaited},
    };
    for (const auto& c : cases) {
        const auto controller = startedController(toolPolicy(true, false));
        // Some text first puts the reply state at said. Without it a change to awaited would not
        // show, since the state would not have to move.
        controller->noteModelReply(
            ConversationMessage(ConversationMessage::Role::assistant, {RuvoHarness::TextBlock{"Scanning now."}}), 1);
        ASSERT_EQ(controller->cardReply(), TurnController::CardReply::said);
        RuvoHarness::ToolRegistry registry;
        registry.registerTool(std::make_shared<FakeTool>("mcp_sparrowick_scan_junk", c.traits, false, c.answer));
        // The card tool must be registered before wrapTools, because the wrapper of the scan tool
        // gets its reminder setting from what the registry holds at that time.
        if (c.withCardTool) {
            registry.registerTool(std::make_shared<ReadingTool>(std::nullopt));
        }
        HarnessControl::wrapTools(registry, controller);
        const auto outcome =
            registry.get("mcp_sparrowick_scan_junk")->execute(jsonObject(R"({"scan_id":"junk"})"), toolContext());
        EXPECT_EQ(outcome.blocks, c.expectedBlocks) << c.name;
        EXPECT_EQ(controller->cardReply(), c.expectedReply) << c.name;
    }
}

TEST(ControlledTools, WrappingTwiceChangesNothing) {
    const auto controller = startedController(toolPolicy(false, false));
    RuvoHarness::ToolRegistry registry;
    registry.registerTool(std::make_shared<FakeTool>("Read", std::unordered_set<ToolTrait>{}, true));
    registry.registerTool(std::make_shared<ReadingTool>(std::nullopt));
    HarnessControl::wrapTools(registry, controller);
    const auto first = registry.list();
    for (const auto& tool : first) {
        // Shows that wrapTools replaced the tool in the registry instead of leaving the base
        // there. Both wrappers remind of the card, even that of Read, since the registry as a
        // whole contains a card tool.
        const auto* controlled = dynamic_cast<const ControlledTool*>(tool.get());
        ASSERT_NE(controlled, nullptr) << tool->name();
        EXPECT_TRUE(controlled->remindsOfCard());
    }
    // The lists hold pointers, so equality means the same wrapper objects are still there. A
    // wrapper around a wrapper would be a new object and fail the comparison.
    HarnessControl::wrapTools(registry, controller);
    EXPECT_EQ(registry.list(), first);
    EXPECT_EQ(registry.get("Read")->description(), "A tool.");
}

TEST(ControlledTools, SelectionChangesKeepTheBookkeepingForEveryEnding) {
    // stillSelected says whether the scan counts as selected after the call, so that a card would
    // no longer be refused for it; throws says whether the base ends in an exception.
    struct Case {
        std::string name;
        std::function<ToolOutcome()> answer;
        bool stillSelected;
        bool throws;
    };
    // There is a success first, whose status is then replaced, so the cancelled outcome still
    // carries its text.
    const auto cancelled = [] {
        auto outcome = ToolOutcome::success("Stopped.", std::nullopt);
        outcome.status = ToolOutcome::Status::cancelled();
        return outcome;
    };
    // Success and cancellation both count as a selection, while a failure and a thrown error do
    // not. Whatever the ending, waiters must be let go and the gate freed.
    const std::vector<Case> cases = {
        {"success", [] { return ToolOutcome::success("Ticked.", std::nullopt); }, true, false},
        {"failure", [] { return ToolOutcome::failure(ToolResultFailure::Kind::unknown, "No.", true, {}); }, false,
         false},
        {"cancelled", cancelled, true, false},
        {"error", []() -> ToolOutcome { throw std::runtime_error("select failed"); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto controller = startedController(toolPolicy(false, true));
        const auto select =
            std::make_shared<FakeTool>("mcp_sparrowick_select_items",
                                       std::unordered_set<ToolTrait>{ToolTrait::changesCardSelection}, false, c.answer);
        RuvoHarness::ToolRegistry registry;
        registry.registerTool(select);
        HarnessControl::wrapTools(registry, controller);
        // Tells the controller that the model has asked for a selection change on "junk", so there
        // is something for awaitSelections to wait for. The wrapping above has already registered
        // the tool's trait, which marks this use as such a change.
        controller->noteModelReply(ConversationMessage(ConversationMessage::Role::assistant,
                                                       {ToolUseBlock{"t1", jsonObject(R"({"scan_id":"junk"})"),
                                                                     "mcp_sparrowick_select_items"}}),
                                   1);
        Task<void> waiter([controller] { controller->awaitSelections("junk", 1); });
        // The waiter has to be registered before the tool runs; otherwise the call could end first
        // and the test would not show a waiter being released.
        waitUntil([&] { return controller->selectionWaiterCount() == 1; });

        const auto tool = registry.get("mcp_sparrowick_select_items");
        if (c.throws) {
            EXPECT_THROW((void)tool->execute(jsonObject(R"({"scan_id":"junk"})"), toolContext()), std::runtime_error);
        } else {
            (void)tool->execute(jsonObject(R"({"scan_id":"junk"})"), toolContext());
        }
        // Returns when the wait has ended, which must happen after a failure or a thrown error as
        // much as after a success.
        waiter.value();
        EXPECT_EQ(controller->needsSelectionBeforeCard("junk", 1), !c.stillSelected);
        // The gate is free again.
        EXPECT_EQ(controller->mutatingTools().waitingCount(), 0u);
        (void)controller->mutatingTools().enter();
    }

    // A success without a scan still counts: a reply that spoke of the card awaits text again.
    const auto controller = startedController(toolPolicy(true, false));
    // Text together with a card call gives the reply state said, which the selection change below
    // has to undo.
    controller->noteModelReply(
        ConversationMessage(ConversationMessage::Role::assistant,
                            {RuvoHarness::TextBlock{"These are caches."},
                             ToolUseBlock{"c1", jsonObject(R"({"scan_id":"junk"})"), "mcp_sparrowick_clean_up"}}),
        1);
    controller->registerTraits({{"mcp_sparrowick_clean_up", {ToolTrait::showsConfirmationCard}}});
    ASSERT_EQ(controller->cardReply(), TurnController::CardReply::said);
    const ControlledTool select(
        std::make_shared<FakeTool>("mcp_sparrowick_select_items",
                                   std::unordered_set<ToolTrait>{ToolTrait::changesCardSelection}),
        controller, true);
    (void)select.execute({}, toolContext());
    EXPECT_EQ(controller->cardReply(), TurnController::CardReply::awaited);
}

/// A read-only tool that blocks until released.
struct Blocked {
    // Starts at 0, so the tool blocks in acquire until the test releases it once.
    std::binary_semaphore release{0};
    // Tells the test that the base is really running, so that a timeout or a cancellation meets a
    // call in progress.
    std::latch entered{1};
    // Lets the test wait for the base to get past its block, since a timed-out or cancelled call
    // returns to its caller earlier.
    std::latch finished{1};
};

// The lambda shares ownership of the Blocked, because the base can still be running after the
// controlled call has returned. One Blocked serves one call: its latches start at 1 and must not
// be counted down twice.
std::shared_ptr<FakeTool> blockedTool(std::string name, const std::shared_ptr<Blocked>& blocked, bool readOnly = true) {
    return std::make_shared<FakeTool>(std::move(name), std::unordered_set<ToolTrait>{}, readOnly, [blocked] {
        blocked->entered.count_down();
        blocked->release.acquire();
        blocked->finished.count_down();
        return ToolOutcome::success("late", std::nullopt);
    });
}

TEST(ControlledTools, ReadOnlyCallsRunWithinTheTimeLimit) {
    struct Case {
        std::string tool;
        std::string_view expectedMetadata;
    };
    // The same arguments, scan_id and x, give different metadata. For the mcp_sparrowick tool the
    // declared scan_id is listed, x is dropped and there is a display text; for Read the list and
    // the display text are both empty.
    const std::vector<Case> cases = {
        {"mcp_sparrowick_get_status",
         R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":"tool_time_limit",
             "sparrowick_display_text":"Sparrowick didn't respond in time."})"},
        {"Read", R"({"sparrowick_argument_keys":[],"sparrowick_code":"tool_time_limit","sparrowick_display_text":""})"},
    };
    for (const auto& c : cases) {
        const auto clock = std::make_shared<ManualClock>();
        const auto controller = startedController(toolPolicy(false, false, Duration::seconds(std::int64_t{30})), clock);
        const auto blocked = std::make_shared<Blocked>();
        const auto tool = std::make_shared<ControlledTool>(blockedTool(c.tool, blocked), controller, true);
        // The call runs in a task because it blocks, which leaves this thread free to move the
        // clock.
        Task<ToolOutcome> call(
            [tool] { return tool->execute(jsonObject(R"({"scan_id":"junk","x":1})"), toolContext()); });
        // Order matters: first the base must be inside its answer, then the limit must be sleeping
        // on the clock, and only then may the 30 seconds pass. Moving the clock sooner could let
        // the limit start after the jump and never run out.
        blocked->entered.wait();
        clock->waitForSleepers(1);
        clock->advance(Duration::seconds(std::int64_t{30}));
        // The timeout is returned while the base is still blocked, so the wrapper does not wait
        // for it. The late answer is discarded.
        EXPECT_EQ(call.value(),
                  ToolOutcome::failure(ToolResultFailure::Kind::timeout,
                                       c.tool + " did not finish within 30 seconds, so it was cancelled. It has no "
                                                "result.",
                                       true, jsonObject(c.expectedMetadata)));
        // Frees the abandoned base and waits for it, so that it does not stay blocked into the
        // next case.
        blocked->release.release();
        blocked->finished.wait();
    }
}

TEST(ControlledTools, TheTimeLimitIsWrittenInWholeSecondsOrMilliseconds) {
    // The limit is rounded to milliseconds, halves upwards, and written in seconds if it is then a
    // whole number of them. So 999,500 microseconds become 1000 ms and "1 seconds", 1,499,400
    // become 1499 ms, and 2,500 become 3 ms. There is no singular form.
    const std::vector<std::pair<Duration, std::string>> cases = {
        {Duration::seconds(std::int64_t{30}), "30 seconds"},      {Duration::seconds(std::int64_t{1}), "1 seconds"},
        {Duration::milliseconds(1500), "1500 milliseconds"},      {Duration::microseconds(999'500), "1 seconds"},
        {Duration::microseconds(1'499'400), "1499 milliseconds"}, {Duration::microseconds(2'500), "3 milliseconds"},
    };
    for (const auto& [limit, text] : cases) {
        EXPECT_EQ(toolTimeLimitMessage("Read", limit),
                  "Read did not finish within " + text + ", so it was cancelled. It has no result.");
    }
}

TEST(ControlledTools, AnAnswerWithinTheLimitPassesAndAskUserIsNeverLimited) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller = startedController(toolPolicy(false, false, Duration::seconds(std::int64_t{30})), clock);
    const ControlledTool read(std::make_shared<FakeTool>("Read", std::unordered_set<ToolTrait>{}, true), controller,
                              true);
    EXPECT_EQ(read.execute({}, toolContext()), ToolOutcome::success("Done.", std::nullopt));

    // AskUser is read-only and the policy has a limit, so its name is what exempts it. Running on
    // the caller's own thread shows that the call was made directly.
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    const ControlledTool ask(std::make_shared<FakeTool>("AskUser", std::unordered_set<ToolTrait>{}, true,
                                                        [&] {
                                                            ranOn = std::this_thread::get_id();
                                                            return ToolOutcome::success("Yes.", std::nullopt);
                                                        }),
                             controller, true);
    EXPECT_EQ(ask.execute({}, toolContext()), ToolOutcome::success("Yes.", std::nullopt));
    EXPECT_EQ(ranOn, caller);
}

TEST(ControlledTools, CancellingALimitedCallReturnsAtOnce) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller = startedController(toolPolicy(false, false, Duration::seconds(std::int64_t{30})), clock);
    const auto blocked = std::make_shared<Blocked>();
    const auto tool = std::make_shared<ControlledTool>(blockedTool("Read", blocked), controller, true);
    Task<ToolOutcome> call([tool] { return tool->execute({}, toolContext()); });
    blocked->entered.wait();
    // The clock is never advanced, so the limit cannot end this call. The base is still blocked as
    // well, so the cancellation alone makes value throw.
    call.cancel();
    EXPECT_THROW((void)call.value(), CancellationError);
    // The cancelled call has left its base behind, which still has to be released and waited for.
    blocked->release.release();
    blocked->finished.wait();
}

TEST(ControlledTools, MutatingCallsPassTheGateInArrivalOrderBesideReadOnlyOnes) {
    const auto controller = startedController(toolPolicy(false, false));
    // A and B record their names from their own tasks, so the list needs a lock.
    std::mutex mutex;
    std::vector<std::string> order;
    // Keeps A inside the gate until the test lets it go, so that the others have to queue.
    const auto first = std::make_shared<Blocked>();
    const auto record = [&](std::string name) {
        const std::lock_guard lock(mutex);
        order.push_back(std::move(name));
    };
    const auto a =
        std::make_shared<ControlledTool>(std::make_shared<FakeTool>("A", std::unordered_set<ToolTrait>{}, false,
                                                                    [&] {
                                                                        record("A");
                                                                        first->entered.count_down();
                                                                        first->release.acquire();
                                                                        return ToolOutcome::success("A", std::nullopt);
                                                                    }),
                                         controller, false);
    const auto b =
        std::make_shared<ControlledTool>(std::make_shared<FakeTool>("B", std::unordered_set<ToolTrait>{}, false,
                                                                    [&] {
                                                                        record("B");
                                                                        return ToolOutcome::success("B", std::nullopt);
                                                                    }),
                                         controller, false);
    // Mutating by default, so C has to queue too. The base is kept in a variable to check later
    // that it did not run.
    const auto queuedBase = std::make_shared<FakeTool>("C", std::unordered_set<ToolTrait>{});
    const auto c = std::make_shared<ControlledTool>(queuedBase, controller, false);
    const ControlledTool read(std::make_shared<FakeTool>("Read", std::unordered_set<ToolTrait>{}, true), controller,
                              false);

    Task<ToolOutcome> callA([a] { return a->execute({}, toolContext()); });
    // Each call starts after the one before it is known to hold the gate or to be queued: A is
    // inside, then B makes the queue one long, then C makes it two. Without these waits the tasks
    // could arrive in a different order.
    first->entered.wait();
    Task<ToolOutcome> callB([b] { return b->execute({}, toolContext()); });
    waitUntil([&] { return controller->mutatingTools().waitingCount() == 1; });
    Task<ToolOutcome> callC([c] { return c->execute({}, toolContext()); });
    waitUntil([&] { return controller->mutatingTools().waitingCount() == 2; });
    // A read-only call runs while the gate is held.
    EXPECT_EQ(read.execute({}, toolContext()), ToolOutcome::success("Done.", std::nullopt));
    // Cancelled while A still holds the gate, so C is certainly in the queue. It must leave with
    // CancellationError, without running its base and without blocking B.
    callC.cancel();
    EXPECT_THROW((void)callC.value(), CancellationError);
    first->release.release();
    EXPECT_EQ(callA.value().content(), "A");
    EXPECT_EQ(callB.value().content(), "B");
    // Both tasks have returned by now, so the list can be read without the lock.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(queuedBase->runs, 0);

    // A base that throws frees the gate for the next call.
    const ControlledTool throwing(std::make_shared<FakeTool>("T", std::unordered_set<ToolTrait>{}, false,
                                                             []() -> ToolOutcome { throw std::runtime_error("no"); }),
                                  controller, false);
    // The error reaches the caller unchanged. Had it left the gate held, the call of C on the next
    // line would block; instead C now runs, so its earlier cancellation has no lasting effect on
    // the tool either.
    EXPECT_THROW((void)throwing.execute({}, toolContext()), std::runtime_error);
    EXPECT_EQ(c->execute({}, toolContext()).status, ToolOutcome::Status::success());
}

TEST(ControlledTools, TheChatGateAllowsEveryCall) {
    ChatToolPermissionGate gate;
    // The tool is mutating and the call could bring up a card, yet the gate allows it. Holding
    // cards back is left to ControlledTool, not to the permission decision.
    const RuvoHarness::ToolInvocation invocation{
        std::make_shared<FakeTool>("mcp_sparrowick_clean_up", std::unordered_set<ToolTrait>{}),
        jsonObject(R"({"scan_id":"junk"})")};
    const auto decision = gate.decide(invocation, toolContext());
    EXPECT_EQ(decision.outcome, RuvoHarness::PermissionDecision::Outcome::allow);
    EXPECT_EQ(decision.reason.rawValue, "Tool is on the allowed tools list");
}

} // namespace
