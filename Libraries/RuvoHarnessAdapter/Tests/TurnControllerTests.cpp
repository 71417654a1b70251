/*
 * Drives a turn controller directly, without a model or real tools. Most calls carry a turn
 * number, and the controller acts on them only while that turn is current. Model replies and tool
 * events move a small state that decides whether a confirmation card is admitted or held back, and
 * they also track selection changes a card call has to wait for. Further tests cover time and
 * token limits, the feature label, scan keys and the gate that lets one mutating tool run at a
 * time. Threaded tests wait for a visible queue count before the next step, which fixes the order
 * of events without sleeping.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarnessAdapter/Control/TurnController.hpp>
#include <RuvoHarnessAdapter/Control/TurnLimitReached.hpp>

#include <RuvoHarness/Model/TextBlock.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using AgentAbilitiesCore::ToolTrait;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
using RuvoDomain::TurnPolicy;
using RuvoHarness::ContentBlock;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using RuvoHarness::ToolUseBlock;
using RuvoHarnessAdapter::TurnController;
using RuvoHarnessAdapter::TurnLimitReached;
using CardReply = TurnController::CardReply;

constexpr const char* scanTool = "mcp_sparrowick_scan_junk";
constexpr const char* untickedScanTool = "mcp_sparrowick_scan_apps";
using RuvoHarnessAdapterTests::cardTool;
constexpr const char* selectTool = "mcp_sparrowick_select_items";
// Gets no traits in makeController, so it stands for a tool that has nothing to do with cards or
// selections.
constexpr const char* readTool = "Read";

// The step limit is fixed at 8, and the limit for read-only tools is left unset.
TurnPolicy policy(bool holdsCardForText, bool holdsCardForSelection, std::optional<Duration> timeLimit = std::nullopt,
                  std::optional<std::int64_t> budget = std::nullopt) {
    return TurnPolicy(8, timeLimit, budget, std::nullopt, holdsCardForText, holdsCardForSelection);
}

// The scan is a JSON value rather than a string so that a test can pass an id of the wrong type.
// Without a scan the input has no scan_id key at all.
ToolUseBlock use(std::string tool, std::optional<JSONValue> scan = std::nullopt) {
    JSONValue::Object input;
    if (scan) {
        input.emplace("scan_id", *scan);
    }
    return ToolUseBlock{Platform::Foundation::UUID::random().uuidString(), std::move(input), std::move(tool)};
}

ToolUseBlock skill(const std::string& name) {
    return ToolUseBlock{"skill", {{"name", JSONValue(name)}}, "Skill"};
}

// Empty text adds no text block, which gives a reply made of tool calls alone. Blank text such as
// " \n" still adds one, so the controller has to recognise it as saying nothing.
ConversationMessage reply(std::string text, const std::vector<ToolUseBlock>& uses = {}) {
    std::vector<ContentBlock> content;
    if (!text.empty()) {
        content.emplace_back(RuvoHarness::TextBlock{std::move(text)});
    }
    for (const auto& toolUse : uses) {
        content.emplace_back(toolUse);
    }
    return ConversationMessage(ConversationMessage::Role::assistant, std::move(content));
}

TurnController::Arguments scanArguments(const std::string& scan) {
    return {{"scan_id", JSONValue(scan)}};
}

// Builds a controller whose policy stays the same for every turn and whose guided workflow is
// "guided-cleanup". Tests that depend on the selection wait limit pass a manual clock.
std::shared_ptr<TurnController> makeController(TurnPolicy turnPolicy,
                                               std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr) {
    auto controller = TurnController::make(std::move(turnPolicy), "guided-cleanup",
                                           TurnController::defaultSelectionWaitLimit, std::move(clock));
    // The controller knows what a tool does to the card through these traits, so replies and card
    // calls must come after this registration.
    controller->registerTraits({
        {scanTool, {ToolTrait::producesCardResults}},
        {untickedScanTool, {ToolTrait::producesCardResults, ToolTrait::startsWithNothingTicked}},
        {cardTool, {ToolTrait::showsConfirmationCard}},
        {selectTool, {ToolTrait::changesCardSelection}},
    });
    return controller;
}

/// Spins until `ready` holds; the other side is a thread that is about to get there.
using RuvoHarnessAdapterTests::waitUntil;

// Turn 0 is the state before the first beginTurn, and it already has a task id. Comparing the id
// with its parsed and reprinted form checks that it is in canonical spelling.
TEST(TurnController, StartsAtTurnZeroAndEachTurnGetsAFreshTaskID) {
    const auto controller = makeController(policy(true, true));
    EXPECT_EQ(controller->turnNumber(), 0);
    EXPECT_EQ(controller->feature(), "chat");
    EXPECT_EQ(controller->maxSteps(), 8);
    const std::string first = controller->taskID();
    ASSERT_TRUE(Platform::Foundation::UUID::parse(first));
    EXPECT_EQ(first, Platform::Foundation::UUID::parse(first)->uuidString());
    controller->beginTurn(std::nullopt);
    EXPECT_EQ(controller->turnNumber(), 1);
    EXPECT_NE(controller->taskID(), first);
}

// Each read returns a policy numbered by the read count, so the values show which read is in
// force: 1 after construction, 2 after the first turn begins.
TEST(TurnController, ThePolicyIsReadAtConstructionAndAtEveryTurn) {
    int reads = 0;
    const auto controller = TurnController::make(
        [&] {
            ++reads;
            return TurnPolicy(reads, std::nullopt, std::nullopt, Duration::seconds(std::int64_t{reads}), false, false);
        },
        std::nullopt);
    EXPECT_EQ(controller->maxSteps(), 1);
    controller->beginTurn(std::nullopt);
    EXPECT_EQ(controller->maxSteps(), 2);
    EXPECT_EQ(controller->readOnlyToolTimeLimit(), Duration::seconds(std::int64_t{2}));
}

// Covers the check made before a model call. It either returns the turn number with the model time
// left, or throws the limit that was reached.
TEST(TurnController, ModelCallAllowanceChecksTimeBeforeTokensAndCountsOnlyTheCurrentTurn) {
    const auto ten = Duration::seconds(std::int64_t{10});
    const auto four = Duration::seconds(std::int64_t{4});
    struct Case {
        const char* name;
        std::optional<Duration> timeLimit;
        std::optional<std::int64_t> budget;
        Duration spent;
        std::int64_t tokens;
        std::optional<TurnLimitReached::Limit> thrown;
        std::optional<Duration> timeLeft;
    };
    // Reaching a limit exactly already counts as used up: 10 of 10 seconds, or 100 of 100 tokens.
    // With 4 of 10 seconds spent, 6 are left. When both limits are reached the time limit is the
    // one reported, and without a time limit there is no time left to report.
    const Case cases[] = {
        {"no limits", std::nullopt, std::nullopt, Duration::seconds(std::int64_t{9999}), 1'000'000, std::nullopt,
         std::nullopt},
        {"time left", ten, 100, four, 99, std::nullopt, Duration::seconds(std::int64_t{6})},
        {"time equal to the limit", ten, std::nullopt, ten, 0, TurnLimitReached::Limit::modelTime, std::nullopt},
        {"tokens equal to the budget", std::nullopt, 100, four, 100, TurnLimitReached::Limit::tokens, std::nullopt},
        {"both used up", ten, 100, ten, 100, TurnLimitReached::Limit::modelTime, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto controller = makeController(policy(false, false, c.timeLimit, c.budget));
        controller->beginTurn(std::nullopt);
        // The second turn makes 2 the current number, so that turn 1 can serve as the stale one
        // below.
        controller->beginTurn(std::nullopt);
        controller->recordModelTime(c.spent, 2);
        controller->recordTokens(c.tokens, 2);
        // A stale turn's usage does not count.
        controller->recordModelTime(Duration::seconds(std::int64_t{9999}), 1);
        controller->recordTokens(1'000'000, 1);
        // Both paths check the expectation, so a missing exception fails the test just as an
        // unexpected one does.
        try {
            const auto allowance = controller->modelCallAllowance();
            EXPECT_FALSE(c.thrown);
            EXPECT_EQ(allowance, (TurnController::Allowance{2, c.timeLeft}));
        } catch (const TurnLimitReached& error) {
            ASSERT_TRUE(c.thrown);
            EXPECT_EQ(error.limit(), *c.thrown);
        }
    }
}

// The raw seal kinds matter beyond this class: "time_limit" and "token_budget" are the texts from
// which the turn measure derives its time limit and token budget outcomes.
TEST(TurnController, TurnLimitReachedSealsTheTurnWithItsKindAndMessage) {
    const TurnLimitReached time(TurnLimitReached::Limit::modelTime);
    EXPECT_EQ(time.sealKind().rawValue, "time_limit");
    EXPECT_EQ(time.sealDetail(), "The turn used up the time it may spend waiting for the model.");
    EXPECT_EQ(time.description(), time.sealDetail());
    const TurnLimitReached tokens(TurnLimitReached::Limit::tokens);
    EXPECT_EQ(tokens.sealKind().rawValue, "token_budget");
    EXPECT_EQ(tokens.sealDetail(), "The turn used up its token budget.");
}

using Step = std::function<void(TurnController&)>;

/// One row of the card-reply transitions: from a state set up by `before`, `event` leads to `after`; an event
/// that admits or refuses a card gives `admitted`.
struct TransitionRow {
    const char* name;
    bool holdsCardForText;
    std::vector<Step> before;
    std::function<std::optional<bool>(TurnController&)> event;
    CardReply after;
    std::optional<bool> admitted = std::nullopt;
    /// A card call for "junk" afterwards, with the controller awaiting text again: admitted exactly when the
    /// event left "junk" among the scans its reply spoke about.
    std::optional<bool> junkSaid = std::nullopt;
};

// The turn number is read when the step runs, not when it is built, so the same step fits
// whichever turn is current.
Step noted(ConversationMessage message) {
    return [message](TurnController& c) { c.noteModelReply(message, c.turnNumber()); };
}
// Discards the answer on purpose. Run while text is awaited, the call is refused, and that refusal
// is the state the rows need.
Step admitted(const std::string& scan) {
    return [scan](TurnController& c) { (void)c.admitCard(cardTool, scanArguments(scan), c.turnNumber()); };
}
const Step cardResults = [](TurnController& c) { c.noteCardResults(c.turnNumber()); };

// Adapts a step that gives no verdict on a card; the empty result matches rows that leave the
// admitted value unset.
std::function<std::optional<bool>(TurnController&)> just(Step step) {
    return [step](TurnController& c) -> std::optional<bool> {
        step(c);
        return std::nullopt;
    };
}

TEST(TurnController, CardReplyFollowsItsTransitionTable) {
    const auto saidAboutJunk = reply("These are caches.", {use(cardTool, "junk")});
    // Scan and card arrive in one reply without text, so nothing can have been said about results
    // the scan has yet to produce.
    const auto scanAndCard = reply("", {use(scanTool, "junk"), use(cardTool, "junk")});
    const auto admit = [](const std::string& scan) {
        return [scan](TurnController& c) -> std::optional<bool> {
            return c.admitCard(cardTool, scanArguments(scan), c.turnNumber());
        };
    };
    // Under a holding policy a turn starts as awaited, and text moves it to said unless the same
    // reply also changes the card's selection. In said a card is admitted. In awaited it is
    // admitted only for a scan the text named; otherwise it is refused and the state becomes
    // askedFor, from which the next card passes and leads back to said. New card results or a
    // successful selection on another scan return said to awaited. Scans compare by key, so "
    // Junk" and "JUNK" both match "junk".
    const TransitionRow rows[] = {
        {"beginTurn holding cards for text", true, {}, just([](TurnController&) {}), CardReply::awaited},
        {"beginTurn otherwise", false, {}, just([](TurnController&) {}), CardReply::said},
        {"card results and a card call, holding",
         true,
         {noted(reply("Hi"))},
         just(noted(scanAndCard)),
         CardReply::awaited,
         std::nullopt,
         false},
        {"card results and a card call, not holding", false, {}, just(noted(scanAndCard)), CardReply::said},
        {"text about a card", true, {}, just(noted(saidAboutJunk)), CardReply::said, std::nullopt, true},
        {"text with a selection change",
         true,
         {},
         just(noted(reply("Ticking.", {use(selectTool, "junk")}))),
         CardReply::awaited},
        {"no text",
         true,
         {noted(saidAboutJunk), cardResults},
         just(noted(reply(" \n", {use(cardTool, "junk")}))),
         CardReply::awaited,
         std::nullopt,
         false},
        {"card results noted", true, {noted(reply("Hi"))}, just(cardResults), CardReply::awaited},
        {"card results noted after a refusal", true, {admitted("junk")}, just(cardResults), CardReply::askedFor},
        {"selection succeeded on a scan not spoken about",
         true,
         {noted(saidAboutJunk)},
         just([](TurnController& c) { c.noteSelectionSucceeded("other", c.turnNumber()); }),
         CardReply::awaited},
        {"selection succeeded on the scan spoken about",
         true,
         {noted(saidAboutJunk)},
         just([](TurnController& c) { c.noteSelectionSucceeded(" Junk", c.turnNumber()); }),
         CardReply::said},
        {"selection succeeded without a scan",
         true,
         {noted(saidAboutJunk)},
         just([](TurnController& c) { c.noteSelectionSucceeded(std::nullopt, c.turnNumber()); }),
         CardReply::awaited},
        {"card while said", true, {noted(reply("Hi"))}, admit("junk"), CardReply::said, true},
        {"card while asked for", true, {admitted("junk")}, admit("other"), CardReply::said, true},
        {"card while awaited for a scan spoken about",
         true,
         {noted(saidAboutJunk), cardResults},
         admit("JUNK"),
         CardReply::awaited,
         true},
        {"card while awaited otherwise", true, {}, admit("junk"), CardReply::askedFor, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto controller = makeController(policy(row.holdsCardForText, false));
        controller->beginTurn(std::nullopt);
        for (const auto& step : row.before) {
            step(*controller);
        }
        EXPECT_EQ(row.event(*controller), row.admitted);
        EXPECT_EQ(controller->cardReply(), row.after);
        if (row.junkSaid) {
            // Brings the state back to awaited, where admission depends on the remembered scans
            // alone; in said the card would pass regardless.
            controller->noteCardResults(1);
            ASSERT_EQ(controller->cardReply(), CardReply::awaited);
            EXPECT_EQ(controller->admitCard(cardTool, scanArguments("junk"), 1), *row.junkSaid);
        }
    }
}

// Turn 1 is left with a held card and a pending selection, then turn 2 is given the same. Calls
// with number 1 must get answers that block nothing and must leave the state of turn 2 untouched.
TEST(TurnController, AStaleTurnChangesNothingAndGetsTheNeutralAnswers) {
    const auto controller = makeController(policy(true, true));
    controller->beginTurn(std::nullopt);
    EXPECT_FALSE(controller->admitCard(cardTool, scanArguments("junk"), 1));
    controller->noteModelReply(reply("Ticking.", {use(selectTool, "junk")}), 1);
    controller->beginTurn(std::nullopt);
    // Refused, which leaves turn 2 asked for and holding this card; both are checked again after
    // the stale calls.
    EXPECT_FALSE(controller->admitCard(cardTool, scanArguments("junk"), 2));
    controller->noteModelReply(reply("", {use(selectTool, "junk")}), 2);

    // The neutral answer for a stale card is to let it through, whereas a current call for this
    // scan would be judged by the card state.
    EXPECT_TRUE(controller->admitCard(cardTool, scanArguments("other"), 1));
    EXPECT_EQ(controller->takeHeldCard(1), std::nullopt);
    EXPECT_FALSE(controller->needsSelectionBeforeCard("other", 1));
    EXPECT_FALSE(controller->holdForSelection("other", 1));
    // Turn 2 has a pending change for this scan, so the test thread would block here if the stale
    // number were ignored.
    controller->awaitSelections("junk", 1);
    controller->noteCardResults(1);
    controller->noteSelectionSucceeded("other", 1);
    controller->releaseSelectionWaiters("junk", 1);
    EXPECT_EQ(controller->cardReply(), CardReply::askedFor);

    Task<void> waiting([controller] { controller->awaitSelections("junk", 2); });
    waitUntil([&] { return controller->selectionWaiterCount() == 1; });
    // A current reply would resume every waiter, and a current release would finish the one
    // pending change. The waiter still being queued shows that neither stale call got through.
    controller->noteModelReply(reply("Done."), 1);
    controller->releaseSelectionWaiters("junk", 1);
    EXPECT_EQ(controller->selectionWaiterCount(), 1u);
    EXPECT_EQ(controller->takeHeldCard(2)->arguments, scanArguments("junk"));
    // Still needed, because the success noted for "other" above belonged to turn 1.
    EXPECT_TRUE(controller->needsSelectionBeforeCard("other", 2));
    controller->releaseSelectionWaiters("junk", 2);
    waiting.value();
}

TEST(TurnController, AScanSpokenAboutStaysAdmittedInAnyCaseWhileAnotherIsRefused) {
    const auto controller = makeController(policy(true, false));
    controller->beginTurn(std::nullopt);
    // The trailing space and the capital are dropped from the key, which is why "JUNK" matches
    // below.
    controller->noteModelReply(reply("These are caches.", {use(cardTool, "Junk ")}), 1);
    // Moves the state back to awaited without forgetting the scan the reply spoke about; in said,
    // both cards below would be admitted.
    controller->noteSelectionSucceeded("other", 1);
    ASSERT_EQ(controller->cardReply(), CardReply::awaited);
    EXPECT_TRUE(controller->admitCard(cardTool, scanArguments("JUNK"), 1));
    EXPECT_FALSE(controller->admitCard(cardTool, scanArguments("other"), 1));
    // A call without a string scan id has no key the reply could have named.
    controller->noteModelReply(reply("These are caches.", {use(cardTool, JSONValue(7))}), 1);
    controller->noteCardResults(1);
    EXPECT_FALSE(controller->admitCard(cardTool, {{"scan_id", JSONValue(7)}}, 1));
}

// Follows two refusals in one turn. Only the latest refused card is kept, and taking it empties
// the slot.
TEST(TurnController, ARefusedCardIsHeldOnceAndTheLaterRefusalReplacesIt) {
    const auto controller = makeController(policy(true, false));
    controller->beginTurn(std::nullopt);
    // The text does not cover the card, because the same reply also starts the scan whose results
    // the card would show.
    controller->noteModelReply(reply("Scanning.", {use(scanTool, "junk"), use(cardTool, "junk")}), 1);
    EXPECT_FALSE(controller->admitCard(cardTool, scanArguments("junk"), 1));
    // A refusal normally lets the next card through, but a reply that starts a new scan puts the
    // state back to awaited, so this card is refused too.
    controller->noteModelReply(reply("", {use(scanTool, "apps"), use(cardTool, "apps")}), 1);
    EXPECT_FALSE(controller->admitCard(cardTool, scanArguments("apps"), 1));
    EXPECT_EQ(controller->takeHeldCard(1), (TurnController::HeldCard{cardTool, scanArguments("apps")}));
    EXPECT_EQ(controller->takeHeldCard(1), std::nullopt);
    // The next card call after a refusal goes through without new text.
    EXPECT_TRUE(controller->admitCard(cardTool, scanArguments("apps"), 1));
    EXPECT_EQ(controller->cardReply(), CardReply::said);
}

// Asking whether a selection is needed changes nothing; holding for one answers true once per scan
// key and is then spent until the next turn.
TEST(TurnController, SelectionsHoldACardOncePerScanAndTurn) {
    const auto controller = makeController(policy(false, true));
    controller->beginTurn(std::nullopt);
    EXPECT_TRUE(controller->needsSelectionBeforeCard("junk", 1));
    EXPECT_TRUE(controller->holdForSelection(" Junk", 1));
    EXPECT_FALSE(controller->holdForSelection("junk", 1));
    EXPECT_FALSE(controller->needsSelectionBeforeCard("junk", 1));

    // A failed change forgets a scan only when no change of it succeeded.
    controller->noteModelReply(reply("", {use(selectTool, "apps"), use(selectTool, "mail")}), 1);
    controller->noteSelectionSucceeded("mail", 1);
    controller->forgetUnconfirmedSelection("apps", 1);
    controller->forgetUnconfirmedSelection("mail", 1);
    EXPECT_TRUE(controller->needsSelectionBeforeCard("apps", 1));
    EXPECT_FALSE(controller->needsSelectionBeforeCard("mail", 1));
    EXPECT_FALSE(controller->holdForSelection("mail", 1));

    controller->beginTurn(std::nullopt);
    EXPECT_TRUE(controller->holdForSelection("junk", 2));

    // With selection holding switched off in the policy, both answers are false from the start.
    const auto lenient = makeController(policy(false, false));
    lenient->beginTurn(std::nullopt);
    EXPECT_FALSE(lenient->needsSelectionBeforeCard("junk", 1));
    EXPECT_FALSE(lenient->holdForSelection("junk", 1));
}

// Waits are counted per scan key and per change: "junk" and "Junk" add up to two pending changes
// for one key, and "mail" has its own.
TEST(TurnController, ACardCallWaitsForEverySelectionChangeOfItsScan) {
    const auto controller = makeController(policy(true, true));
    controller->beginTurn(std::nullopt);
    controller->noteModelReply(reply("", {use(selectTool, "junk"), use(selectTool, "Junk"), use(selectTool, "mail")}),
                               1);
    // Nothing pending for this scan: no wait.
    controller->awaitSelections("apps", 1);

    Task<void> junk([controller] { controller->awaitSelections("junk", 1); });
    waitUntil([&] { return controller->selectionWaiterCount() == 1; });
    Task<void> mail([controller] { controller->awaitSelections("mail", 1); });
    waitUntil([&] { return controller->selectionWaiterCount() == 2; });
    // One of two changes is done, so the waiter for "junk" must stay queued; the second release
    // lets it go and leaves "mail" waiting.
    controller->releaseSelectionWaiters("junk", 1);
    EXPECT_EQ(controller->selectionWaiterCount(), 2u);
    controller->releaseSelectionWaiters("junk", 1);
    junk.value();
    EXPECT_EQ(controller->selectionWaiterCount(), 1u);

    // The next reply resumes every waiter, its selection changes still running or not.
    Task<void> mailAgain([controller] { controller->awaitSelections("mail", 1); });
    waitUntil([&] { return controller->selectionWaiterCount() == 2; });
    controller->noteModelReply(reply("Done."), 1);
    mail.value();
    mailAgain.value();
    EXPECT_EQ(controller->selectionWaiterCount(), 0u);
}

// Uses a manual clock to check the default limit on a wait when one of two changes never reports
// back.
TEST(TurnController, ASelectionChangeThatNeverFinishesIsWaitedForThirtySeconds) {
    const auto clock = std::make_shared<ManualClock>();
    const auto controller = makeController(policy(true, true), clock);
    controller->beginTurn(std::nullopt);
    controller->noteModelReply(reply("", {use(selectTool, "junk"), use(selectTool, "junk")}), 1);
    Task<void> waiting([controller] { controller->awaitSelections("junk", 1); });
    waitUntil([&] { return controller->selectionWaiterCount() == 1; });
    // The waiter's timeout must be asleep on the clock before time moves; a sleep that began after
    // the advance would miss those seconds.
    clock->waitForSleepers(1);
    controller->releaseSelectionWaiters("junk", 1);
    clock->advance(Duration::seconds(std::int64_t{29}));
    // At 29 seconds the wait still holds, and one more second brings it to the limit of 30.
    EXPECT_EQ(controller->selectionWaiterCount(), 1u);
    clock->advance(Duration::seconds(std::int64_t{1}));
    waiting.value();
    EXPECT_EQ(controller->selectionWaiterCount(), 0u);
}

TEST(TurnController, ACancelledWaitReturnsAtOnce) {
    const auto controller = makeController(policy(true, true));
    controller->beginTurn(std::nullopt);
    controller->noteModelReply(reply("", {use(selectTool, "junk")}), 1);
    Task<void> waiting([controller] { controller->awaitSelections("junk", 1); });
    waitUntil([&] { return controller->selectionWaiterCount() == 1; });
    waiting.cancel();
    // Returns normally: cancelling ends the wait without an exception, which would surface here.
    // This differs from the gate further down, where a cancelled waiter throws.
    waiting.value();
    EXPECT_EQ(controller->selectionWaiterCount(), 0u);

    // Already cancelled on arrival: never queued.
    std::promise<void> cancelled;
    std::shared_future<void> signal = cancelled.get_future().share();
    Task<void> late([controller, signal] {
        signal.wait();
        controller->awaitSelections("junk", 1);
    });
    late.cancel();
    cancelled.set_value();
    late.value();
    EXPECT_EQ(controller->selectionWaiterCount(), 0u);
}

// A stopped guided cleanup also applies to the following turn, even though that turn names no
// workflow, and ends with it.
TEST(TurnController, AStoppedGuidedCleanupTurnCarriesItsFlagIntoTheNextTurnOnly) {
    const auto controller = makeController(policy(false, false));
    const auto untickedScan = reply("", {use(untickedScanTool, "apps")});
    // The flag is read indirectly: an unticked scan counts as a selection change outside guided
    // cleanup and is ignored during it, so an empty result means the flag is set.
    const auto runsGuidedCleanup = [&] { return !controller->firstSelectionChange(untickedScan); };

    EXPECT_FALSE(runsGuidedCleanup());
    controller->beginTurn("guided-cleanup");
    EXPECT_TRUE(runsGuidedCleanup());
    controller->markStopped();
    controller->beginTurn(std::nullopt);
    EXPECT_TRUE(runsGuidedCleanup());
    controller->beginTurn(std::nullopt);
    EXPECT_FALSE(runsGuidedCleanup());

    // A skill the model loads sets the workflow and, when it is guided cleanup, the flag; it is no last tool.
    controller->noteModelReply(reply("", {skill("guided-cleanup")}), 3);
    EXPECT_TRUE(runsGuidedCleanup());
    EXPECT_EQ(controller->feature(), "chat.guided-cleanup");
    // A skill name that is not a string is ignored, so the earlier workflow stays.
    controller->noteModelReply(reply("", {ToolUseBlock{"s", {{"name", JSONValue(3)}}, "Skill"}}), 3);
    EXPECT_EQ(controller->feature(), "chat.guided-cleanup");
}

// Returns the first call in reply order that changes the selection or scans with nothing ticked. A
// reply that already shows the card gives nothing, and neither does an ordinary scan.
TEST(TurnController, FirstSelectionChangeSkipsRepliesThatShowACard) {
    const auto controller = makeController(policy(false, false));
    const auto select = use(selectTool, "junk");
    const auto untickedScan = use(untickedScanTool, "apps");
    EXPECT_EQ(controller->firstSelectionChange(reply("", {use(readTool), untickedScan, select})), untickedScan);
    EXPECT_EQ(controller->firstSelectionChange(reply("", {use(readTool), select})), select);
    EXPECT_EQ(controller->firstSelectionChange(reply("", {select, use(cardTool, "junk")})), std::nullopt);
    EXPECT_EQ(controller->firstSelectionChange(reply("", {use(readTool), use(scanTool)})), std::nullopt);
}

TEST(TurnController, FeatureLabelKeepsItsAlphabetAndLength) {
    struct Case {
        const char* name;
        std::optional<std::string> workflow;
        std::optional<std::string> lastTool;
        std::string label;
    };
    // The label is "chat" plus the workflow and the last tool, each after a dot, in lower case.
    // Dots and blanks inside a part are removed, so a dot always separates parts, and a part left
    // empty is omitted. The known prefix is cut before lower-casing, which is why "MCP_" stays.
    // The total is capped at 64 characters: "chat." takes 5, leaving 59 of the 200 letters and no
    // room for the tool.
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, "chat"},
        {"workflow and tool", "guided-cleanup", readTool, "chat.guided-cleanup.read"},
        {"capability prefix", std::nullopt, "mcp_sparrowick_browse_scan", "chat.browse_scan"},
        {"prefix is case-sensitive", std::nullopt, "MCP_sparrowick_browse_scan", "chat.mcp_sparrowick_browse_scan"},
        {"other server", std::nullopt, "mcp_other_browse", "chat.mcp_other_browse"},
        {"blanks", "  ", " ", "chat"},
        {"dots and blanks", "guided. cleanup", "a.b", "chat.guidedcleanup.ab"},
        {"capitals", "Guided-Cleanup", "WebFetch", "chat.guided-cleanup.webfetch"},
        {"long", std::string(200, 'w'), readTool, "chat." + std::string(59, 'w')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto controller = makeController(policy(false, false));
        controller->beginTurn(c.workflow);
        if (c.lastTool) {
            controller->noteModelReply(reply("", {use(*c.lastTool)}), 1);
        }
        EXPECT_EQ(controller->feature(), c.label);
    }
}

// Keys decide whether two calls mean the same scan. Tabs and no-break spaces are trimmed but a
// line break is kept, and lower-casing covers accented letters. Arguments whose scan_id is missing
// or not a string give no key.
TEST(TurnController, ScanKeysTrimHorizontalSpaceOnlyAndLowerCase) {
    EXPECT_EQ(TurnController::scanKey(" \tJunk\u00A0"), "junk");
    EXPECT_EQ(TurnController::scanKey("Junk\n"), "junk\n");
    EXPECT_EQ(TurnController::scanKey("ÉTÉ"), "été");
    EXPECT_EQ(TurnController::scanKey(scanArguments("  MAIL ")), "mail");
    EXPECT_EQ(TurnController::scanKey({{"scan_id", JSONValue(1)}}), std::nullopt);
    EXPECT_EQ(TurnController::scanKey({{"scan", JSONValue("junk")}}), std::nullopt);
}

// Three tasks queue behind a held gate and the middle one is cancelled; the others must still be
// served in the order they arrived.
TEST(TurnController, TheGateServesWaitersInOrderAndDropsACancelledOne) {
    const auto controller = makeController(policy(false, false));
    auto& gate = controller->mutatingTools();
    std::vector<int> served;
    std::mutex servedMutex;
    // Kept in an optional so that reset can leave the gate at a chosen moment.
    auto holder = std::make_optional(gate.enter());
    const auto waiter = [&](int number) {
        return Task<void>([&, number] {
            // The pass is held until the task body ends, so the next waiter cannot enter before
            // this number is recorded.
            const auto pass = gate.enter();
            const std::lock_guard lock(servedMutex);
            served.push_back(number);
        });
    };
    Task<void> first = waiter(1);
    // Each task starts only after the one before it is queued; otherwise thread scheduling would
    // decide the order.
    waitUntil([&] { return gate.waitingCount() == 1; });
    Task<void> second = waiter(2);
    waitUntil([&] { return gate.waitingCount() == 2; });
    Task<void> third = waiter(3);
    waitUntil([&] { return gate.waitingCount() == 3; });
    second.cancel();
    // Throws while the gate is still held, so a cancelled waiter leaves the queue without waiting
    // for its turn.
    EXPECT_THROW(second.value(), Platform::Concurrency::CancellationError);
    holder.reset();
    first.value();
    third.value();
    EXPECT_EQ(served, (std::vector<int>{1, 3}));
}

// Covers a cancellation that arrives after the gate was passed on. The waiter already owns it, so
// entering must succeed, or the gate would be left with no one to release it.
TEST(TurnController, AWaiterHandedTheGateBeforeItsCancellationKeepsIt) {
    const auto controller = makeController(policy(false, false));
    auto& gate = controller->mutatingTools();
    auto holder = std::make_optional(gate.enter());
    std::atomic<bool> held = false;
    std::promise<void> checked;
    std::shared_future<void> checkedSignal = checked.get_future().share();
    Task<void> waiter([&, checkedSignal] {
        const auto pass = gate.enter();
        held = true;
        // Keeps the pass until the test has seen that the gate was entered.
        checkedSignal.wait();
    });
    waitUntil([&] { return gate.waitingCount() == 1; });
    // The hand-over happens in this reset, and the cancellation must come after it; in the other
    // order the waiter would still be queued and would be dropped.
    holder.reset();
    waiter.cancel();
    waitUntil([&] { return held.load(); });
    checked.set_value();
    waiter.value();
    // Would block if the waiter had ended without giving the gate back.
    const auto after = gate.enter();
}

TEST(TurnController, ACancelledCallerTakesAFreeGateButNeverQueues) {
    const auto controller = makeController(policy(false, false));
    auto& gate = controller->mutatingTools();
    // Runs a task that is already cancelled when it calls enter, and returns its result instead of
    // throwing, so that both outcomes can be checked.
    const auto enterCancelled = [&gate] {
        std::promise<void> cancelled;
        std::shared_future<void> signal = cancelled.get_future().share();
        Task<void> caller([&gate, signal] {
            signal.wait();
            const auto pass = gate.enter();
        });
        caller.cancel();
        cancelled.set_value();
        return caller.result();
    };
    // Cancellation matters only when the caller would have to wait; a free gate is still given to
    // it.
    EXPECT_TRUE(enterCancelled());
    const auto holder = gate.enter();
    const auto refused = enterCancelled();
    ASSERT_FALSE(refused);
    EXPECT_TRUE(Platform::Core::holds<Platform::Concurrency::CancellationError>(refused.error()));
    // The refused caller must leave no queue entry behind, or a later release could hand the gate
    // to a task that has ended.
    EXPECT_EQ(gate.waitingCount(), 0u);
}

} // namespace
