/*
 * Runs PerformanceActionHandler for both of its tools, maintenance tasks and the removal of login
 * or background items, against a scripted fake port. A call passes the argument checks, goes to
 * the port, and its outcomes become a text answer plus a structured one. When the call carries
 * step numbers and the ledger holds a matching listing, the result is also recorded there as a
 * step of a run. The tests script the port and ledger first, make the call, then look at the
 * answer, the recorded port calls and the ledger.
 */
#include "PerformanceFixtures.hpp"

#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace PerformanceFixtures;
using PortOperation = FakePerformancePort::Operation;
using Reason = FakePerformancePort::Reason;
using Step = ResultSchemaV2::Scan::Step;
using RunOutcome = ResultSchemaV2::Run::Outcome;
using Done = ResultSchemaV2::Done;

// These numbers alone don't make a ledger step; the ledger must also hold a listing of the same
// kind, which listed() provides.
const auto oneTwo =
    CapabilityArgumentMap{{"step", CapabilityJSON(std::int64_t{1})}, {"steps", CapabilityJSON(std::int64_t{2})}};

// Works on its own copy, so the caller's map stays as it was. Insertion doesn't overwrite: a key
// already in `arguments` keeps its value.
CapabilityArgumentMap withMore(CapabilityArgumentMap arguments, const CapabilityArgumentMap& more) {
    arguments.insert(more.begin(), more.end());
    return arguments;
}

// Holds what outlasts a single call. A new handler is built for each call from the current fields,
// so a test can change the host or set the ledger after creating this, as long as it does so
// before the call.
struct Actions {
    std::shared_ptr<FakePerformancePort> port = mac();
    // Null unless a test sets it, which is the case of a host without a ledger.
    std::shared_ptr<RunLedger> ledger;
    CleanupHostProfile host = CleanupHostProfile::rSkill();

    [[nodiscard]] CapabilityResult tasks(CapabilityArgumentMap arguments) const {
        return callPerformanceTool(PerformanceActionHandler(CapabilityID::runMaintenanceTasks, port, host, ledger),
                                   std::move(arguments));
    }
    [[nodiscard]] CapabilityResult remove(CapabilityArgumentMap arguments) const {
        return callPerformanceTool(PerformanceActionHandler(CapabilityID::removePerformanceItems, port, host, ledger),
                                   std::move(arguments));
    }
    /// The step a listing of `scope` recorded.
    void listed(const std::string& scope) const {
        // Needs `ledger` to be set. The key is "performance." plus the scope, for example
        // "performance.login_items", and has to name the same kind of thing as the later action.
        // The step has no run id yet; the ledger supplies it in the answer.
        ledger->record("performance." + scope, Step{1, 2, std::nullopt}, ResultSchemaV2::Module::performance);
    }
};

TEST(PerformanceActionHandler, ChecksRunInOrderAndLeaveThePortAlone) {
    const auto oneKind = CapabilityFailure::invalidInput("items", RemovePerformanceItemsTool::Texts::oneKindReason());
    const auto listID = CapabilityFailure::invalidInput("list_id", "1 to 64 letters, digits, '.', '_' or '-'");
    struct Case {
        const char* name;
        bool removes;
        CapabilityArgumentMap arguments;
        CapabilityFailure failure;
    };
    // Several cases break two rules at once, and the failure that comes back shows which check
    // runs first: list_id, then items, then the step numbers. The 65-letter list id also comes
    // without items, and the item "x" comes with a step but no steps.
    const Case cases[] = {
        {"list id of 65 before empty items", true, {{"list_id", CapabilityJSON(std::string(65, 'l'))}}, listID},
        {"list id with a space", false, {{"list_id", CapabilityJSON("perf 1")}}, listID},
        {"no items", true, {}, oneKind},
        {"empty items", true, {{"items", texts({})}}, oneKind},
        {"mixed kinds", true, {{"items", texts({"login.a", "background.b"})}}, oneKind},
        {"neither prefix", true, {{"items", texts({"login.a", "Login.b"})}}, oneKind},
        {"items before the step", true, {{"items", texts({"x"})}, {"step", CapabilityJSON(std::int64_t{1})}}, oneKind},
        {"step without steps",
         false,
         {{"step", CapabilityJSON(std::int64_t{1})}},
         CapabilityFailure::invalidInput("steps", "goes with step")},
        {"steps without step",
         true,
         {{"items", texts({"login.a"})}, {"steps", CapabilityJSON(std::int64_t{1})}},
         CapabilityFailure::invalidInput("step", "goes with steps")},
        {"steps below step",
         false,
         {{"step", CapabilityJSON(std::int64_t{2})}, {"steps", CapabilityJSON(std::int64_t{1})}},
         CapabilityFailure::invalidInput("step", "must not be greater than steps")},
    };
    for (const auto& testCase : cases) {
        Actions actions;
        actions.ledger = countingLedger();
        const auto result = testCase.removes ? actions.remove(testCase.arguments) : actions.tasks(testCase.arguments);
        ASSERT_NE(result.failure(), nullptr) << testCase.name;
        EXPECT_EQ(*result.failure(), testCase.failure) << testCase.name;
        // A refused call must not have reached the port at all, not even in part.
        EXPECT_TRUE(actions.port->calls().empty()) << testCase.name;
    }
}

TEST(PerformanceActionHandler, TasksGoToThePortAsGivenWithTheProgressSink) {
    Actions actions;
    std::vector<double> fractions;
    // Called directly because Actions::tasks takes no progress callback.
    const auto result = callPerformanceTool(
        PerformanceActionHandler(CapabilityID::runMaintenanceTasks, actions.port, actions.host, nullptr),
        {{"tasks", texts({"flush_dns_cache", "no_such_task", "free_up_ram", "flush_dns_cache"})}},
        [&](const CapabilityProgress& progress) { fractions.push_back(progress.fraction()); });
    ASSERT_EQ(actions.port->calls().size(), 1U);
    EXPECT_EQ(actions.port->calls()[0].operation, PortOperation::runMaintenanceTasks);
    // Four names go in and three keys come out: the unknown name is dropped, while the order and
    // the repeated flush stay as given.
    EXPECT_EQ(actions.port->calls()[0].tasks, (std::vector{Key::flushDNSCache, Key::freeUpRAM, Key::flushDNSCache}));
    // One progress report per task that ran.
    EXPECT_EQ(fractions.size(), 3U);
    const auto& output = actionOf(result);
    EXPECT_EQ(output.text, "Ran 3 of 3 maintenance tasks.");
    EXPECT_EQ(output.structured.done, (Done{ResultSchemaV2::CleanupAction::run, Done::Kind::maintenanceTask, 3}));
    EXPECT_EQ(output.structured.freedBytes, 0);
    EXPECT_EQ(output.structured.outcomes.size(), 3U);
    EXPECT_EQ(output.structured.listID, std::nullopt);

    // No known key: the port still runs, with nothing.
    Actions none;
    const auto empty = none.tasks({{"tasks", texts({"nope"})}, {"list_id", CapabilityJSON("perf-1")}});
    EXPECT_EQ(none.port->calls().at(0).tasks, std::vector<Key>{});
    // Dropped names don't count in the total either, so the answer says 0 of 0 and not 0 of 1. It
    // is still a normal answer and no failure.
    EXPECT_EQ(actionOf(empty).text, "Ran 0 of 0 maintenance tasks.");
    EXPECT_EQ(actionOf(empty).structured.listID, "perf-1");

    Actions items;
    // The "background." prefix shared by the items decides the wording and the kind in the answer.
    const auto removed = items.remove({{"items", texts({"background.adobe", "background.sync"})}});
    EXPECT_EQ(items.port->calls().at(0).ids, (std::vector<std::string>{"background.adobe", "background.sync"}));
    EXPECT_EQ(actionOf(removed).text, "Removed 2 of 2 background items.");
    EXPECT_EQ(actionOf(removed).structured.done.kind, Done::Kind::backgroundItem);
}

TEST(PerformanceActionHandler, LinesTellFailuresStopsAndFreedBytes) {
    struct Case {
        const char* name;
        std::function<void(FakePerformancePort&)> script;
        std::vector<std::string> items;
        std::string text;
        std::int64_t freed;
    };
    // The text is built in a fixed order: the count, one line per failed item in the order given,
    // then either the freed space or the note about stopping where they apply. Items that never
    // started get no line of their own; they show up just in the total and the note.
    const Case cases[] = {
        {"reasons with names in name form",
         [](FakePerformancePort& port) {
             // Names are printed inside double quotes, so a double quote within a name becomes a
             // single one: Chat "Pro" is shown as "Chat 'Pro'".
             port.failOutcome("login.slack", Reason{.kind = Reason::Kind::appsOpen,
                                                    .names = std::vector<std::string>{"Slack", "Chat \"Pro\""}});
             // An empty list of names must not leave a gap in the sentence; it falls back to "an
             // app is open".
             port.failOutcome("login.zoom",
                              Reason{.kind = Reason::Kind::appsOpen, .names = std::vector<std::string>{}});
             port.failOutcome("login.notes", Reason{.kind = Reason::Kind::noPermission});
             // The one item that succeeds, which makes it 1 of 4. 2'500'000 bytes are shown in
             // decimal units as 2.5 MB.
             port.setFreedBytes("login.dropbox", 2'500'000);
         },
         {"login.dropbox", "login.slack", "login.zoom", "login.notes"},
         "Removed 1 of 4 login items.\n"
         "- login.slack \"Slack\": \"Slack\", \"Chat 'Pro'\" must be quit first\n"
         "- login.zoom \"zoom.us\": an app is open\n"
         "- login.notes \"Notes 'Helper'\": needs Full Disk Access for Ruvo\n"
         "Freed 2.5 MB.",
         2'500'000},
        {"every other reason",
         [](FakePerformancePort& port) {
             // Nothing was freed in this case, and the "Freed" line is then left out altogether
             // instead of showing zero.
             port.failOutcome("login.dropbox", Reason{.kind = Reason::Kind::notApplicable});
             port.failOutcome("login.slack", Reason{.kind = Reason::Kind::notFound});
             port.failOutcome("login.zoom", Reason{.kind = Reason::Kind::timedOut});
             // A reason that isn't known is worded plainly as "failed".
             port.failOutcome("login.notes", Reason{.kind = Reason::Kind::unknown});
         },
         {"login.dropbox", "login.slack", "login.zoom", "login.notes"},
         "Removed 0 of 4 login items.\n"
         "- login.dropbox \"Dropbox\": does not apply to this Mac\n"
         "- login.slack \"Slack\": not found\n"
         "- login.zoom \"zoom.us\": timed out\n"
         "- login.notes \"Notes 'Helper'\": failed",
         0},
        {"stopped removal",
         [](FakePerformancePort& port) { port.stopAfter(1); },
         {"login.dropbox", "login.slack"},
         "Removed 1 of 2 login items.\nThe removal was stopped before the other items started.",
         0},
    };
    for (const auto& testCase : cases) {
        Actions actions;
        testCase.script(*actions.port);
        const auto result = actions.remove({{"items", texts(testCase.items)}});
        ASSERT_NE(result.payload(), nullptr) << testCase.name;
        EXPECT_EQ(actionOf(result).text, testCase.text) << testCase.name;
        EXPECT_EQ(actionOf(result).structured.freedBytes, testCase.freed) << testCase.name;
    }

    Actions stopped;
    // Stopped before the first task. This is still an answer with a payload, marked by wasStopped,
    // and not a failure.
    stopped.port->stopAfter(0);
    const auto none = stopped.tasks({{"tasks", texts({"flush_dns_cache"})}});
    EXPECT_EQ(actionOf(none).text,
              "Ran 0 of 1 maintenance tasks.\nThe run was stopped before the other tasks started.");
    EXPECT_TRUE(actionOf(none).structured.wasStopped);
}

TEST(PerformanceActionHandler, TheLedgerStepIsReportedAndFinished) {
    // `outcome` is what the ledger should hold for the step; nullopt means that nothing may be
    // recorded.
    struct Case {
        const char* name;
        std::function<void(FakePerformancePort&)> script;
        std::optional<RunOutcome> outcome;
        std::int64_t done;
        std::int64_t freed;
    };
    // Some items done and others failed or not started gives partly, while none done with failures
    // gives failed. A call stopped before any item started leaves the step open.
    const Case cases[] = {
        {"all done", [](FakePerformancePort&) {}, RunOutcome::cleaned, 2, 1000},
        {"one failed",
         [](FakePerformancePort& port) { port.failOutcome("login.slack", Reason{.kind = Reason::Kind::unknown}); },
         RunOutcome::partly, 1, 1000},
        {"all failed",
         [](FakePerformancePort& port) {
             port.failOutcome("login.slack", Reason{.kind = Reason::Kind::unknown});
             port.failOutcome("login.zoom", Reason{.kind = Reason::Kind::unknown});
         },
         RunOutcome::failed, 0, 0},
        {"stopped after one", [](FakePerformancePort& port) { port.stopAfter(1); }, RunOutcome::partly, 1, 0},
        {"stopped before any", [](FakePerformancePort& port) { port.stopAfter(0); }, std::nullopt, 0, 0},
    };
    for (const auto& testCase : cases) {
        Actions actions;
        actions.ledger = countingLedger();
        actions.listed("login_items");
        testCase.script(*actions.port);
        // Set on the second item. When the port stops after one, login.zoom never starts, so 0
        // bytes are expected; when login.slack alone fails, the 1000 still count.
        actions.port->setFreedBytes("login.zoom", 1000);
        const auto result = actions.remove(withMore({{"items", texts({"login.slack", "login.zoom"})}}, oneTwo));
        const auto& output = actionOf(result);
        // The answer names the step and its run even in the case where nothing is recorded.
        EXPECT_EQ(output.structured.step, (Step{1, 2, "run-1"})) << testCase.name;
        EXPECT_TRUE(output.text.ends_with("\nThis was one step of a request in steps.")) << testCase.name;
        const auto run = actions.ledger->run();
        // Nothing was recorded, so the checks on steps[0] below don't apply.
        if (!testCase.outcome) {
            EXPECT_TRUE(run.steps.empty()) << testCase.name;
            continue;
        }
        ASSERT_EQ(run.steps.size(), 1U) << testCase.name;
        EXPECT_EQ(run.steps[0],
                  (ResultSchemaV2::Run::Step{ResultSchemaV2::Module::performance,
                                             Done{ResultSchemaV2::CleanupAction::remove, Done::Kind::loginItem,
                                                  static_cast<std::ptrdiff_t>(testCase.done)},
                                             testCase.freed, *testCase.outcome}))
            << testCase.name;
    }

    // A step finishes only the list of its own kind; no ledger, or no step in the call, reports no step.
    Actions other;
    other.ledger = countingLedger();
    other.listed("background_items");
    // The call has step numbers, but the recorded listing is for background items, so removing a
    // login item is treated as a call outside any step.
    const auto unrelated = other.remove(withMore({{"items", texts({"login.slack"})}}, oneTwo));
    EXPECT_EQ(actionOf(unrelated).structured.step, std::nullopt);
    EXPECT_EQ(actionOf(unrelated).text, "Removed 1 of 1 login items.");
    // The reverse: the kind matches the listing, but the call has no step numbers.
    const auto unstepped = other.remove({{"items", texts({"background.sync"})}});
    EXPECT_EQ(actionOf(unstepped).structured.step, std::nullopt);
    EXPECT_TRUE(other.ledger->run().steps.empty());
    other.listed("maintenance_tasks");
    const auto tasks = other.tasks(withMore({{"tasks", texts({"free_up_purgeable_space"})}}, oneTwo));
    // Its step 1 opened a new run.
    EXPECT_EQ(actionOf(tasks).structured.step, (Step{1, 2, "run-2"}));
    // The new run holds just this step. Its bytes divided by 10^9 are 18.53, which the text
    // shortens to 18.5 GB.
    EXPECT_EQ(other.ledger->run().steps.at(0).freedBytes, 18'530'897'920);
    EXPECT_EQ(actionOf(tasks).text, "Ran 1 of 1 maintenance tasks.\nFreed 18.5 GB.\nThis was one step of a request in "
                                    "steps.");

    // In the chat profile the sentence about steps is missing from the text, but the structured
    // answer still carries the step.
    Actions chat;
    chat.host = performanceChatProfile();
    chat.ledger = countingLedger();
    chat.listed("login_items");
    const auto quiet = chat.remove(withMore({{"items", texts({"login.slack"})}}, oneTwo));
    EXPECT_EQ(actionOf(quiet).structured.step, (Step{1, 2, "run-1"}));
    EXPECT_EQ(actionOf(quiet).text, "Removed 1 of 1 login items.");
}

// `recorded` tells whether the failure closes the step. Cancelled and busy leave it open; other
// failures record it as failed.
TEST(PerformanceActionHandler, PortFailuresPassUnchangedAndFailTheStepUnlessCancelledOrBusy) {
    struct Case {
        CapabilityFailure failure;
        bool recorded;
    };
    const Case cases[] = {
        {CapabilityFailure::cancelled(), false},
        {CapabilityFailure::busy(), false},
        {CapabilityFailure::unavailable("The helper crashed.", false), true},
        {CapabilityFailure::internalError(), true},
    };
    for (const auto& testCase : cases) {
        Actions actions;
        actions.ledger = countingLedger();
        actions.listed("maintenance_tasks");
        actions.port->failNextRun(testCase.failure);
        const auto result = actions.tasks(withMore({{"tasks", texts({"flush_dns_cache"})}}, oneTwo));
        ASSERT_NE(result.failure(), nullptr);
        // The port's failure reaches the caller exactly as it was, with nothing added or reworded.
        EXPECT_EQ(*result.failure(), testCase.failure);
        const auto steps = actions.ledger->run().steps;
        // Checked before steps[0] is read, which would be out of range in the two cases that
        // record nothing.
        EXPECT_EQ(steps.size(), testCase.recorded ? 1U : 0U) << testCase.failure.code();
        if (testCase.recorded) {
            // With no outcomes to count, the failed step has no `done` and 0 freed bytes.
            EXPECT_EQ(steps[0], (ResultSchemaV2::Run::Step{ResultSchemaV2::Module::performance, std::nullopt, 0,
                                                           RunOutcome::failed}));
        }
    }
    // Without a step in the call nothing is recorded.
    Actions unstepped;
    unstepped.ledger = countingLedger();
    unstepped.listed("maintenance_tasks");
    unstepped.port->failNextRun(CapabilityFailure::internalError());
    EXPECT_NE(unstepped.tasks({{"tasks", texts({"flush_dns_cache"})}}).failure(), nullptr);
    EXPECT_TRUE(unstepped.ledger->run().steps.empty());
}

// When items fail because the helper isn't allowed, the answer asks for another call. It may ask
// for the same arguments again if nothing else happened in the call; otherwise it names just the
// blocked ids and tells the caller to leave out the list id.
TEST(PerformanceActionHandler, HelperLineAsksForTheSameArgumentsOrOnlyTheBlockedIDs) {
    const auto helper = Reason{.kind = Reason::Kind::helperNotAllowed};
    // Every outcome blocked, a list id and no ledger step: the same call again.
    Actions same;
    same.port->failOutcome("background.adobe", helper);
    const auto again = same.remove({{"items", texts({"background.adobe"})}, {"list_id", CapabilityJSON("perf-1")}});
    expectGoldenResponse("performance_action_helper_same", again);

    // One done: only the blocked tasks, without the list.
    Actions only;
    // Two of the three tasks are blocked and the third runs, so the first call can't simply be
    // repeated.
    only.port->failOutcome("flush_dns_cache", helper);
    only.port->failOutcome("free_up_purgeable_space", helper);
    const auto some = only.tasks({{"tasks", texts({"flush_dns_cache", "free_up_purgeable_space", "reindex_spotlight"})},
                                  {"list_id", CapabilityJSON("perf-1")}});
    expectGoldenResponse("performance_action_helper_only", some);

    // `ending` is how the helper line should finish; an empty one means that the line must be
    // missing altogether. The flags each change one condition of the basic case of a single
    // blocked item.
    struct Case {
        const char* name;
        bool withLedgerStep;
        bool withListID;
        bool otherFailure;
        bool stopped;
        bool chat;
        std::string_view ending;
    };
    // The first three cases each lack one condition for repeating the same call: no ledger step, a
    // list id present, and no failure of another kind. In the last two no helper line is given at
    // all.
    const Case cases[] = {
        {"ledger step", true, true, false, false, false, "only these `items`: background.adobe, and no `list_id`."},
        {"no list id", false, false, false, false, false, "only these `items`: background.adobe, and no `list_id`."},
        {"another failure", false, true, true, false, false, "only these `items`: background.adobe, and no `list_id`."},
        {"stopped", false, true, false, true, false, ""},
        {"in-app chat", false, true, false, false, true, ""},
    };
    for (const auto& testCase : cases) {
        Actions actions;
        actions.ledger = countingLedger();
        // Step numbers are passed in every case, so this listing is what turns them into a ledger
        // step.
        if (testCase.withLedgerStep) {
            actions.listed("background_items");
        }
        if (testCase.chat) {
            actions.host = performanceChatProfile();
        }
        actions.port->failOutcome("background.adobe", helper);
        std::vector<std::string> ids{"background.adobe"};
        if (testCase.otherFailure) {
            // Fails for a reason the helper can't solve, so this id must not be named in the
            // helper line.
            actions.port->failOutcome("background.sync", Reason{.kind = Reason::Kind::timedOut});
            ids.push_back("background.sync");
        }
        if (testCase.stopped) {
            // The blocked item is tried and the added second one never starts. The stop suppresses
            // the helper line even though an item is blocked.
            actions.port->stopAfter(1);
            ids.push_back("background.sync");
        }
        CapabilityArgumentMap arguments{{"items", texts(ids)}};
        if (testCase.withListID) {
            arguments["list_id"] = CapabilityJSON("perf-1");
        }
        const auto result = actions.remove(withMore(arguments, oneTwo));
        const auto& text = actionOf(result).text;
        const auto helperLine = text.find("These need Sparrowick's helper");
        if (testCase.ending.empty()) {
            EXPECT_EQ(helperLine, std::string::npos) << testCase.name << "\n" << text;
        } else {
            // Has to end the test here: substr below throws when its start is npos.
            ASSERT_NE(helperLine, std::string::npos) << testCase.name;
            // Cuts out the one line. If it is the last, find returns npos and the length becomes
            // huge, which substr limits to the end of the text.
            const auto line = text.substr(helperLine, text.find('\n', helperLine) - helperLine);
            EXPECT_TRUE(line.ends_with(testCase.ending)) << testCase.name << "\n" << line;
        }
    }
}

} // namespace
