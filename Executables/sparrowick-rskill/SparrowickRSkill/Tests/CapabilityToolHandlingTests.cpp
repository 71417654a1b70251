/*
 * Drives CapabilityToolHandling through its handle call and checks what the worker is sent, what
 * the user is asked, what is answered and what is logged. A scripted worker, a scripted prompt and
 * a recording progress reporter surround the handler; tests queue worker plays and prompt answers
 * before they call it. The confirmation stores are shared between fixture and handler, so a scan
 * recorded by a test is what a later question is built from. When a prompt is available, a clean
 * that names a selection version reaches the worker first as browse_scan and then, unless it is
 * stopped, as clean_up, so plays must be queued in that order. The last tests cover overlapping
 * calls and the cutting of long quoted arguments.
 */
#include "RSkillFixtures.hpp"

#include <SparrowickRSkill/CapabilityToolHandling.hpp>
#include <SparrowickRSkill/QuotedArguments.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/MoveItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RunMaintenanceTasksTool.hpp>
#include <AgentAbilitiesCore/Definitions/WorkerFailureTexts.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>

namespace SparrowickRSkill {
namespace {

using namespace SparrowickRSkillTesting;
using CleanupLinkCore::BridgeInvocationOutcome;
using CleanupLinkCore::BridgeInvocationResult;
using CleanupLinkCore::BridgeQuestion;
using CleanupLinkCore::BridgeUnservedReason;
using Platform::SkillServer::ConfirmationAnswer;
using Platform::SkillServer::ConfirmationPrompt;
using Platform::SkillServer::ToolCallContext;
using testing::ElementsAre;
using Texts = AgentAbilitiesCore::CleanUpTool::Texts;

/// What a scripted call does before it answers.
struct Play {
    // Left at its default, a play answers with the text "ok", an empty object and no error, so a
    // test can script a question or progress alone.
    BridgeInvocationOutcome outcome = BridgeInvocationOutcome::served({"ok", json("{}"), false});
    // Pairs of fraction and stage text, reported in order; a pair without a stage reports the
    // fraction alone.
    std::vector<std::pair<double, std::optional<std::string>>> progress{};
    // Asked after the progress and before the outcome is returned; the reply can be read back
    // through answers().
    std::optional<BridgeQuestion> question{};
    // Announces the wait for the worker before any progress is reported.
    bool waits = false;
};

/// Records each call and plays the scripted answers in order; without a script every call is served "ok".
class ScriptedWorker final : public CapabilityForwarding {
public:
    struct Call {
        std::string capability;
        JSONValue arguments;
    };

    void script(Play play) {
        const std::lock_guard guard(mutex_);
        plays_.push_back(std::move(play));
    }
    // Returns a copy made under the lock, so a test can index into the result without holding a
    // reference into the live vector.
    std::vector<Call> calls() const {
        const std::lock_guard guard(mutex_);
        return calls_;
    }
    // Goes through calls() and takes no lock itself: mutex_ is not recursive, so holding it here
    // while calls() locks it again would deadlock.
    std::vector<std::string> capabilities() const {
        std::vector<std::string> names;
        for (const auto& call : calls()) {
            names.push_back(call.capability);
        }
        return names;
    }
    // Holds one entry for each scripted question, in the order they were asked; calls without a
    // question add nothing, so indexes here do not match those of calls().
    std::vector<bool> answers() const {
        const std::lock_guard guard(mutex_);
        return answers_;
    }

    // Plays one script in a fixed order: waiting notice, progress, question, outcome. The call is
    // recorded before the first callback runs, and a play is used up by the call that takes it, so
    // an unexpected extra call shifts the later plays.
    BridgeInvocationOutcome invoke(const std::string& capability, JSONValue arguments, Progress progress, Ask ask,
                                   std::function<void()> onWaitingForWorker) const override {
        Play play;
        {
            // The lock covers just the recording and the taking of the play. It has to be released
            // before the callbacks run, because they lead into the handler and the prompt, and
            // because storing the answer below locks the same mutex again.
            const std::lock_guard guard(mutex_);
            calls_.push_back({capability, arguments});
            if (!plays_.empty()) {
                play = std::move(plays_.front());
                plays_.pop_front();
            }
        }
        if (play.waits) {
            // From another thread, as the bridge does.
            std::thread(onWaitingForWorker).join();
        }
        for (const auto& [fraction, stage] : play.progress) {
            // Joining each thread before starting the next keeps the reports in script order, so
            // tests can compare exact event lists, and keeps the variables captured by reference
            // alive while the thread runs.
            std::thread([&] { progress(fraction, stage); }).join();
        }
        if (play.question) {
            // Runs on the calling thread with no lock held; the mutex is taken afterwards, just to
            // store the answer.
            const bool answer = ask(*play.question);
            const std::lock_guard guard(mutex_);
            answers_.push_back(answer);
        }
        return play.outcome;
    }

private:
    // The forwarding interface declares invoke const, so the recorded state has to be mutable to
    // be changed from it.
    mutable std::mutex mutex_;
    mutable std::deque<Play> plays_;
    mutable std::vector<Call> calls_;
    mutable std::vector<bool> answers_;
};

// Flattens the reporter and its steps into one list of strings, so a test can check the order of
// beginnings, updates and activities with a single matcher.
class RecordingReporter final : public Platform::SkillServer::RSkillProgressReporter {
public:
    class RecordingStep final : public Step {
    public:
        // Keeps a reference to the reporter, which therefore has to outlive the steps it hands
        // out.
        explicit RecordingStep(RecordingReporter& reporter) : reporter_(reporter) {}
        // std::to_string prints six decimals, so a fraction of 0.5 is recorded as "update
        // 0.500000".
        void update(double fraction) override { reporter_.add("update " + std::to_string(fraction)); }
        void activity(const std::string& text) override { reporter_.add("activity " + text); }

    private:
        RecordingReporter& reporter_;
    };

    // The suffix is added for throttled steps alone, so an expected "begin scan_junk" also checks
    // that the step was begun unthrottled.
    std::shared_ptr<Step> begin(const std::string& title, bool throttled) override {
        add("begin " + title + (throttled ? " throttled" : ""));
        return std::make_shared<RecordingStep>(*this);
    }
    // Locked because updates arrive from the worker's threads and, in the overlapping test, from
    // several calls at once.
    void add(std::string event) {
        const std::lock_guard guard(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() {
        const std::lock_guard guard(mutex_);
        return events_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> events_;
};

/// A prompt that records what it is asked and answers by script (allowed once the script runs out).
struct ScriptedPrompt {
    std::mutex mutex;
    // An empty queue and a queued empty optional differ: the first answers allowed, the second
    // stands for a prompt that came back without an answer.
    std::deque<std::optional<ConfirmationAnswer>> answers;
    std::vector<ConfirmationPrompt> asked;

    // The returned function captures this, so the prompt must outlive each context built from it.
    // Every question is recorded before its answer is chosen, which lets a test count questions
    // whatever was answered.
    ToolCallContext::PromptFunction function() {
        return [this](const ConfirmationPrompt& prompt) -> std::optional<ConfirmationAnswer> {
            const std::lock_guard guard(mutex);
            asked.push_back(prompt);
            if (answers.empty()) {
                return ConfirmationAnswer::allowed;
            }
            auto answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

// A served outcome means that the worker replied, even when isError is true; a call that got no
// reply is scripted with BridgeInvocationOutcome::lost instead.
BridgeInvocationOutcome served(const JSONValue& structured, std::string text = "done", bool isError = false) {
    return BridgeInvocationOutcome::served({std::move(text), structured, isError});
}

// handle takes its arguments as JSON text, so tests that build them as values turn them into text
// here.
std::string encoded(const JSONValue& value) {
    return Platform::Foundation::JSONEncoder().encode(value);
}

class CapabilityToolHandlingTest : public testing::Test {
protected:
    // The declaration order matters from here on: members are initialised from top to bottom, and
    // the handler is built from the worker and the two confirmations declared before it.
    std::shared_ptr<ScriptedWorker> worker = std::make_shared<ScriptedWorker>();
    std::shared_ptr<CleanupConfirmation> confirmation = std::make_shared<CleanupConfirmation>();
    std::shared_ptr<PerformanceConfirmation> performanceConfirmation = std::make_shared<PerformanceConfirmation>();
    std::mutex logMutex;
    std::vector<std::string> logged;
    // The handler gets the same confirmation objects as the fixture, so recording into them
    // directly has the effect of a scan or a listing the handler saw itself. Its log function
    // locks logMutex before it appends to logged.
    CapabilityToolHandling handler{worker, confirmation, performanceConfirmation, std::make_shared<WorkerCallHistory>(),
                                   [this](const std::string& line) {
                                       const std::lock_guard guard(logMutex);
                                       logged.push_back(line);
                                   }};
    ScriptedPrompt prompt;
    // Built from prompt, so it must stay declared after it. It carries no reporter, so calls made
    // with it report no progress.
    ToolCallContext prompting{nullptr, prompt.function()};
    // Has neither a reporter nor a prompt function and so stands for an agent host that cannot ask
    // the user.
    ToolCallContext silent{};

    /// A scan whose block asks about two rows, recorded as the worker's answer to a scan.
    void learnScan(std::string scanID = "s1", std::string version = "v1") {
        confirmation->record(
            structured(scan(scanID, {node("c1", "Caches", 100)},
                            block(scanID, std::move(version), 2'000'000, {row("Caches", 0), row("Logs", 0)}))));
    }
};

// Text that is not JSON does not fail the call: the worker still gets it, with {} as arguments.
// The version pair is checked here as well, so a change to it has to be made in this test too.
TEST_F(CapabilityToolHandlingTest, UndecodableArgumentsBecomeAnEmptyObject) {
    const auto answer = handler.handle("scan_junk", "{not json", silent);
    EXPECT_EQ(answer.text, "ok");
    ASSERT_EQ(worker->calls().size(), 1u);
    EXPECT_EQ(worker->calls()[0].arguments, json("{}"));
    EXPECT_EQ(handler.handlingVersion(), std::make_pair(1, 0));
}

TEST_F(CapabilityToolHandlingTest, CleanRefreshReplacesTheStoredBlock) {
    learnScan();
    // The refresh reports a larger selection under a new version; the question uses it.
    worker->script({served(structured(scan("s1", {}, block("s1", "v2", 3'000'000, {row("Caches", 0)}))))});
    // Plays are taken in call order: the one above answers the browse_scan refresh, this one
    // answers the clean itself.
    worker->script({served(json(R"({"freed":1})"))});
    const auto arguments = R"({"scan_id":"s1","selection_version":"v1"})";
    const auto answer = handler.handle("clean_up", arguments, prompting);

    EXPECT_THAT(worker->capabilities(), ElementsAre("browse_scan", "clean_up"));
    EXPECT_EQ(worker->calls()[0].arguments, json(R"({"scan_id":"s1"})"));
    // The stored block is now v2, so the call no longer matches it: no question, the version is left out.
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(worker->calls()[1].arguments, json(R"({"scan_id":"s1"})"));
    EXPECT_EQ(answer.text, "done");
    EXPECT_FALSE(answer.isError);
}

// The refresh succeeds but its block belongs to the scan "other", so nothing is left to ask about
// for s1. The clean still goes on without its selection_version, while the unrelated mode argument
// is passed through unchanged.
TEST_F(CapabilityToolHandlingTest, CleanRefreshWithoutTheScansBlockRemovesIt) {
    learnScan();
    worker->script({served(structured(scan("s1", {}, block("other", "v1", 1, {row("A", 0)}))))});
    (void)handler.handle("clean_up", R"({"scan_id":"s1","selection_version":"v1","mode":"all"})", prompting);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_THAT(worker->capabilities(), ElementsAre("browse_scan", "clean_up"));
    EXPECT_EQ(worker->calls()[1].arguments, json(R"({"scan_id":"s1","mode":"all"})"));
}

// Covers allowed, declined and no answer at all. The last two must end alike: the clean is never
// sent and the answer is marked as cancelled.
TEST_F(CapabilityToolHandlingTest, CleanQuestionAnswers) {
    for (const auto& answer : {std::optional(ConfirmationAnswer::allowed), std::optional(ConfirmationAnswer::declined),
                               std::optional<ConfirmationAnswer>()}) {
        // Each round gets its own worker, store and handler. The previous round may have forgotten
        // the block or left recorded calls behind, and either would spoil the counts below.
        worker = std::make_shared<ScriptedWorker>();
        confirmation = std::make_shared<CleanupConfirmation>();
        logged.clear();
        prompt.asked.clear();
        prompt.answers = {answer};
        CapabilityToolHandling local{worker, confirmation, performanceConfirmation,
                                     std::make_shared<WorkerCallHistory>(),
                                     [this](const std::string& line) { logged.push_back(line); }};
        // Must come after confirmation is replaced, since it records into whatever store the
        // member points to at that moment.
        learnScan();
        // The refresh confirms the same block.
        worker->script(
            {served(structured(scan("s1", {}, block("s1", "v1", 2'000'000, {row("Caches", 0), row("Logs", 0)}))))});
        const auto arguments = json(R"({"scan_id":"s1","selection_version":"v1"})");
        const auto outcome = local.handle("clean_up", encoded(arguments), prompting);
        ASSERT_EQ(prompt.asked.size(), 1u);
        // The sentence comes from the block: the rows give "Caches and Logs", and 2'000'000 bytes
        // are shown as "2.0 MB".
        EXPECT_EQ(prompt.asked[0], (ConfirmationPrompt{"Allow Ruvo to remove files?",
                                                       "Sparrowick will delete Caches and Logs (2.0 MB) from your Mac.",
                                                       std::nullopt, std::nullopt}));
        // Comparing an optional with a value is false when it is empty, so the round without an
        // answer takes the refusal branch.
        if (answer == ConfirmationAnswer::allowed) {
            EXPECT_THAT(worker->capabilities(), ElementsAre("browse_scan", "clean_up"));
            // With the version confirmed by the refresh and the user's consent, the arguments go
            // out as they came, selection_version included.
            EXPECT_EQ(worker->calls()[1].arguments, arguments);
            EXPECT_FALSE(outcome.isError);
            // A successful clean forgets the block.
            EXPECT_FALSE(confirmation->block(arguments));
            EXPECT_TRUE(logged.empty());
        } else {
            EXPECT_THAT(worker->capabilities(), ElementsAre("browse_scan"));
            EXPECT_EQ(outcome.text, "[cancelled] " + std::string(Texts::cleanRefusedFact) + " " +
                                        std::string(Texts::smallerSelectionFact));
            EXPECT_TRUE(outcome.isError);
            EXPECT_THAT(logged, ElementsAre("clean_up: the user did not allow the clean"));
        }
    }
}

// If the refresh is lost, there is no current block to ask about, so the call ends there and
// clean_up is not sent.
TEST_F(CapabilityToolHandlingTest, RefreshNotServedAnswersWithoutAsking) {
    learnScan();
    worker->script({BridgeInvocationOutcome::lost(true)});
    const auto answer = handler.handle("clean_up", R"({"scan_id":"s1","selection_version":"v1"})", prompting);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_THAT(worker->capabilities(), ElementsAre("browse_scan"));
    using AgentAbilitiesCore::WorkerFailureTexts;
    // The failure text is that of reading a stored scan, not of cleaning, because the lost request
    // was the browse_scan and nothing had been deleted.
    EXPECT_EQ(answer.text, WorkerFailureTexts::text(WorkerFailureTexts::Failure::interrupted(
                                                        WorkerFailureTexts::Interruption::lost,
                                                        AgentAbilitiesCore::InterruptionClass::readsStoredScan, false))
                               .text());
    // Two lines are expected: one says that the failure came before the question, the other is the
    // regular report of an unserved call.
    EXPECT_THAT(logged, ElementsAre("clean_up before the question: the Sparrowick worker did not serve the call",
                                    "clean_up: the Sparrowick worker did not serve the call (lost, request sent); "
                                    "answered app_terminated"));
}

// Two kinds of error from the refresh are told apart. An internal_error is answered with the
// interruption text, while another code, such as scan_expired, keeps the worker's own message.
TEST_F(CapabilityToolHandlingTest, RefreshServedWithAnErrorAnswersWithoutAsking) {
    using AgentAbilitiesCore::WorkerFailureTexts;
    learnScan();
    worker->script({served(json(R"({"code":"internal_error","message":"Broke."})"), "[internal_error] Broke.", true)});
    auto answer = handler.handle("clean_up", R"({"scan_id":"s1","selection_version":"v1"})", prompting);
    EXPECT_EQ(answer.text, WorkerFailureTexts::text(WorkerFailureTexts::Failure::interrupted(
                                                        WorkerFailureTexts::Interruption::internalError,
                                                        AgentAbilitiesCore::InterruptionClass::readsStoredScan, false))
                               .text());
    EXPECT_NE(answer.structuredContent.bytes().find(R"("kind":"error")"), std::string::npos);

    worker->script({served(json(R"({"code":"scan_expired","message":"Old."})"), "The scan is old.", true)});
    answer = handler.handle("clean_up", R"({"scan_id":"s1","selection_version":"v1"})", prompting);
    // The worker's text had no code in front, so the handler adds the one found in the structured
    // content.
    EXPECT_EQ(answer.text, "[scan_expired] The scan is old.");
    EXPECT_TRUE(prompt.asked.empty());
    // The second clean starts with a browse_scan of its own, so a failed refresh does not count as
    // done.
    EXPECT_THAT(worker->capabilities(), ElementsAre("browse_scan", "browse_scan"));
    EXPECT_THAT(logged, ElementsAre("clean_up before the question failed; the user is not asked",
                                    "clean_up before the question failed; the user is not asked"));
}

// Unlike a clean, a move is not preceded by a refresh: the item's name and size come straight from
// the recorded scan, where 5'000 bytes for "a" become "Alpha" (5 KB). A cancelled prompt and a
// missing answer both count as a refusal.
TEST_F(CapabilityToolHandlingTest, MoveQuestionAnswers) {
    confirmation->record(structured(scan("s1", {node("a", "Alpha", 5'000)})));
    const auto arguments = R"({"scan_id":"s1","node_ids":["a"]})";
    prompt.answers = {ConfirmationAnswer::allowed, ConfirmationAnswer::cancelled, std::nullopt};
    EXPECT_FALSE(handler.handle("move_items", arguments, prompting).isError);
    for (int refused = 0; refused < 2; ++refused) {
        const auto answer = handler.handle("move_items", arguments, prompting);
        EXPECT_EQ(answer.text, "[cancelled] " + std::string(AgentAbilitiesCore::MoveItemsTool::Texts::moveRefusedFact));
    }
    ASSERT_EQ(prompt.asked.size(), 3u);
    EXPECT_EQ(prompt.asked[0],
              (ConfirmationPrompt{"Allow Ruvo to move apps?", "Sparrowick will move \"Alpha\" (5 KB) to Applications.",
                                  std::nullopt, std::nullopt}));
    // Three calls were made, but just the allowed one reached the worker.
    EXPECT_THAT(worker->capabilities(), ElementsAre("move_items"));
    EXPECT_THAT(logged, ElementsAre("move_items: the user did not allow the move",
                                    "move_items: the user did not allow the move"));
}

TEST_F(CapabilityToolHandlingTest, MaintenanceChecksThenAsks) {
    // A number as list_id passes the list check.
    prompt.answers = {ConfirmationAnswer::allowed, ConfirmationAnswer::declined};
    EXPECT_FALSE(
        handler.handle("run_maintenance_tasks", R"({"list_id":7,"tasks":["free_up_ram"]})", prompting).isError);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0], (ConfirmationPrompt{"Allow Ruvo to run maintenance tasks?",
                                                   "Sparrowick will free up RAM. Apps you have open stay open.",
                                                   std::nullopt, std::nullopt}));
    auto refused =
        handler.handle("run_maintenance_tasks", R"({"tasks":["free_up_ram"],"step":1,"steps":2})", prompting);
    // A refusal in a run that is split into steps, here step 1 of 2, has its own wording.
    EXPECT_EQ(refused.text, "[cancelled] " + std::string(Texts::steppedDeniedFact));
    EXPECT_THAT(logged, ElementsAre("run_maintenance_tasks: the user did not allow the run"));

    // Argument failures come before any question.
    prompt.asked.clear();
    const auto badList = handler.handle("run_maintenance_tasks", R"({"list_id":"no spaces allowed"})", prompting);
    EXPECT_TRUE(badList.text.starts_with("[invalid_input] "));
    EXPECT_NE(badList.structuredContent.bytes().find(R"("field":"list_id")"), std::string::npos);
    // Step 3 of 2 lies past the end, so the call is rejected although its item would also need a
    // listing first.
    const auto badStep =
        handler.handle("remove_performance_items", R"({"items":["login.a"],"step":3,"steps":2})", prompting);
    EXPECT_TRUE(badStep.text.starts_with("[invalid_input] "));
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_THAT(worker->capabilities(), ElementsAre("run_maintenance_tasks"));
}

// Items can be removed once a get_performance answer has listed them. Until then the handler
// rejects the call itself, because it has no names to put into the question.
TEST_F(CapabilityToolHandlingTest, RemovalUsesTheListedNames) {
    using Texts = AgentAbilitiesCore::RemovePerformanceItemsTool::Texts;
    // Login and background items may not be mixed in one call; the answer names the field and the
    // reason.
    const auto mixed = handler.handle("remove_performance_items", R"({"items":["login.a","background.b"]})", prompting);
    EXPECT_NE(mixed.structuredContent.bytes().find(R"("field":"items")"), std::string::npos);
    EXPECT_NE(mixed.structuredContent.bytes().find(Texts::oneKindReason()), std::string::npos);
    const auto unlisted = handler.handle("remove_performance_items", R"({"items":["login.a"]})", prompting);
    EXPECT_EQ(unlisted.text, "[invalid_input] " + Texts::unknownIDsText());
    EXPECT_TRUE(prompt.asked.empty());

    // The listing goes through handle rather than being recorded directly, so this also checks
    // that the handler stores what get_performance returns.
    worker->script({served(structured(performance({item("login.a", "Alpha")}, {})))});
    (void)handler.handle("get_performance", "{}", prompting);
    prompt.answers = {ConfirmationAnswer::allowed, ConfirmationAnswer::declined};
    EXPECT_FALSE(handler.handle("remove_performance_items", R"({"items":["login.a"]})", prompting).isError);
    EXPECT_EQ(prompt.asked.at(0).title, "Allow Ruvo to change login items?");
    // The same item is asked about again after a removal that succeeded, so that success did not
    // make its ID unknown.
    const auto refused = handler.handle("remove_performance_items", R"({"items":["login.a"]})", prompting);
    EXPECT_EQ(refused.text, "[cancelled] " + std::string(Texts::removeRefusedFact));
    EXPECT_THAT(worker->capabilities(), ElementsAre("get_performance", "remove_performance_items"));
    EXPECT_THAT(logged, ElementsAre("remove_performance_items: the user did not allow the removal"));
}

TEST_F(CapabilityToolHandlingTest, ProgressWaitingAndWorkerQuestions) {
    auto reporter = std::make_shared<RecordingReporter>();
    const ToolCallContext context{reporter, prompt.function()};
    // Designated initialisers have to follow the declaration order of Play; outcome is left out
    // and keeps its default.
    worker->script({.progress = {{0.5, "Scanning"}, {0.75, std::nullopt}},
                    .question = BridgeQuestion::quitApps({"Mail", "Safari"}),
                    .waits = true});
    (void)handler.handle("scan_junk", "{}", context);
    // A stage becomes an activity line after its update. The second report has no stage and so
    // adds an update alone.
    EXPECT_THAT(reporter->events(), ElementsAre("begin scan_junk", "activity Starting Sparrowick\u2026",
                                                "update 0.500000", "activity Scanning", "update 0.750000"));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0],
              (ConfirmationPrompt{"Quit Mail and Safari?",
                                  "Some applications should be quit. Please quit the following applications to clean "
                                  "all of their related items: Mail and Safari.",
                                  "Quit Mail and Safari", "Cancel"}));
    // The first question was allowed because the script was empty; this one is declined, which
    // gives the true and false checked below.
    prompt.answers = {ConfirmationAnswer::declined};
    worker->script({.question = BridgeQuestion::quitApps({"Mail"})});
    (void)handler.handle("scan_junk", "{}", context);
    EXPECT_THAT(worker->answers(), ElementsAre(true, false));
}

// Without a prompt the checks tied to the question are skipped too: the clean is not refreshed and
// keeps its version, and login.a is accepted although it was never listed. One log line for each
// call tells that the confirmation is left to the host.
TEST_F(CapabilityToolHandlingTest, WithoutAPromptTheDestructiveToolsGoOnAsTheyCame) {
    learnScan();
    const std::vector<std::pair<std::string, std::string>> calls{
        {"clean_up", R"({"scan_id":"s1","selection_version":"v1"})"},
        {"move_items", R"({"scan_id":"s1","node_ids":["c1"]})"},
        {"run_maintenance_tasks", R"({"tasks":["free_up_ram"]})"},
        {"remove_performance_items", R"({"items":["login.a"]})"},
    };
    for (const auto& [tool, arguments] : calls) {
        // One play per tool is enough because each call reaches the worker once; a hidden refresh
        // would use up the next tool's play.
        worker->script({.question = BridgeQuestion::quitApps({"Mail"})});
        (void)handler.handle(tool, arguments, silent);
    }
    const auto forwarded = worker->calls();
    ASSERT_EQ(forwarded.size(), calls.size());
    std::vector<std::string> expectedLog;
    for (std::size_t index = 0; index < calls.size(); ++index) {
        EXPECT_EQ(forwarded[index].capability, calls[index].first);
        EXPECT_EQ(forwarded[index].arguments, json(calls[index].second));
        expectedLog.push_back(calls[index].first +
                              ": the agent host cannot prompt; the confirmation is left to the agent host");
    }
    EXPECT_EQ(logged, expectedLog);
    // A question from the worker is answered no when there is nobody to ask.
    EXPECT_THAT(worker->answers(), ElementsAre(false, false, false, false));
}

// Ties the tools handled above to the catalog: a newly enabled capability that moves or destroys
// something fails here until it is added to the list.
TEST(CapabilityToolHandlingCatalog, TheAskedToolsAreTheCatalogsMovingAndDestructiveOnes) {
    using AgentAbilitiesCore::CapabilityEffect;
    std::vector<std::string> changing;
    for (const auto& descriptor : AgentAbilitiesCore::SparrowickCapabilityCatalog::v1().enabledDescriptors()) {
        if (descriptor.effect == CapabilityEffect::moves || descriptor.effect == CapabilityEffect::destructive) {
            changing.push_back(descriptor.id.rawValue());
        }
    }
    // ElementsAre compares by position, so sorting makes the check independent of the catalog's
    // order.
    std::ranges::sort(changing);
    EXPECT_THAT(changing, ElementsAre("clean_up", "move_items", "remove_performance_items", "run_maintenance_tasks"));
}

TEST_F(CapabilityToolHandlingTest, InterruptionClassAndStepComeFromTheCatalogAndTheScan) {
    using AgentAbilitiesCore::InterruptionClass;
    using AgentAbilitiesCore::WorkerFailureTexts;
    const auto lostText = [](InterruptionClass interruptionClass, bool repeated) {
        return WorkerFailureTexts::text(WorkerFailureTexts::Failure::interrupted(WorkerFailureTexts::Interruption::lost,
                                                                                 interruptionClass, repeated));
    };
    // Records scan "st" as step 1 of 2. A lost clean of that scan ends with the step fact in place
    // of the usual instruction, whereas the unrecorded scan "x" gets the plain text.
    confirmation->record(structured(scan("st", {}, std::nullopt, Schema::Scan::Step{1, 2, std::nullopt})));
    for (int round = 0; round < 4; ++round) {
        worker->script({BridgeInvocationOutcome::lost(true)});
    }
    EXPECT_EQ(handler.handle("clean_up", R"({"scan_id":"x"})", silent).text,
              lostText(InterruptionClass::cleans, false).text());
    EXPECT_EQ(handler.handle("clean_up", R"({"scan_id":"st"})", silent).text,
              lostText(InterruptionClass::cleans, false).textWithoutInstruction() + "\n" +
                  std::string(Texts::stepFact));
    // A name the catalog does not know is treated as a reading tool. The same call lost twice in a
    // row gets the repeated wording the second time, while the lost cleans before it do not count
    // towards that.
    EXPECT_EQ(handler.handle("Not A Tool", "{}", silent).text, lostText(InterruptionClass::reads, false).text());
    EXPECT_EQ(handler.handle("Not A Tool", "{}", silent).text, lostText(InterruptionClass::reads, true).text());
}

// Having no worker at all is reported as unavailable, apart from a worker that was lost during a
// call.
TEST_F(CapabilityToolHandlingTest, NoWorkerAnswersUnavailable) {
    const CapabilityToolHandling noWorker{std::make_shared<NoWorker>(), confirmation, performanceConfirmation,
                                          std::make_shared<WorkerCallHistory>(),
                                          [this](const std::string& line) { logged.push_back(line); }};
    const auto answer = noWorker.handle("get_status", "{}", silent);
    EXPECT_TRUE(answer.text.starts_with("[unavailable] "));
    EXPECT_THAT(logged, ElementsAre("get_status: the Sparrowick worker did not serve the call (unserved: noHostApp); "
                                    "answered unavailable"));
}

// Ten calls share one handler and one reporter. Each worker reply carries the call's own n, so an
// answer delivered to the wrong caller would show up as a wrong number.
TEST_F(CapabilityToolHandlingTest, OverlappingCallsKeepTheirOwnOutcomes) {
    /// Serves each call with its own argument back.
    class EchoWorker final : public CapabilityForwarding {
    public:
        BridgeInvocationOutcome invoke(const std::string&, JSONValue arguments, Progress progress, Ask,
                                       std::function<void()>) const override {
            progress(0.5, std::nullopt);
            // A value that is not an integer becomes -1, which matches none of the expected texts.
            const auto n = RSkillContractCore::subscript(arguments, "n")->intValue().value_or(-1);
            return BridgeInvocationOutcome::served({"call " + std::to_string(n), arguments, false});
        }
    };
    const CapabilityToolHandling echo{std::make_shared<EchoWorker>(), confirmation, performanceConfirmation,
                                      std::make_shared<WorkerCallHistory>(), [](const std::string&) {}};
    auto reporter = std::make_shared<RecordingReporter>();
    const ToolCallContext context{reporter, nullptr};
    // Sized before the threads start, so each one writes to its own element and the vector never
    // reallocates.
    std::vector<std::string> texts(10);
    {
        // The jthreads join when the vector goes out of scope, so texts and events are complete
        // before they are read below.
        std::vector<std::jthread> calls;
        for (int index = 0; index < 10; ++index) {
            // index is copied because the loop keeps changing it while the threads run.
            calls.emplace_back([&, index] {
                texts[index] = echo.handle("get_status", R"({"n":)" + std::to_string(index) + "}", context).text;
            });
        }
    }
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(texts[index], "call " + std::to_string(index));
    }
    // Each call adds two events, its beginning and one update without a stage, which makes 20 for
    // ten calls.
    EXPECT_EQ(reporter->events().size(), 20u);
}

} // namespace
} // namespace SparrowickRSkill

namespace SparrowickRSkill {
namespace {

using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;

// What the model reads of an answer quotes a long argument cut, also in a failure; the worker is sent it whole.
TEST_F(CapabilityToolHandlingTest, AnswersQuoteALongArgumentCut) {
    const std::string name(100'000, 'n');
    // The name is one repeated letter, so its first maximumLength characters can be written
    // directly.
    const std::string cut = std::string(QuotedArguments::maximumLength, 'n') + std::string(QuotedArguments::ellipsis);
    worker->script({served(JSONObject{{"kind", "scan"}, {"apps", JSONArray{name}}}, "\"" + name + "\" \u2014 none")});
    worker->script({served(JSONObject{{"code", "invalid_input"}, {"message", name}},
                           "[invalid_input] No app is named \"" + name + "\".", true)});
    const std::string arguments = encoded(JSONObject{{"apps", JSONArray{name}}});

    const auto answer = handler.handle("scan_junk", arguments, silent);
    EXPECT_EQ(answer.text, "\"" + cut + "\" \u2014 none");
    // Compared as parsed values, so the key order and spacing of the encoded bytes do not matter.
    EXPECT_EQ(json(answer.structuredContent.bytes()),
              JSONValue(JSONObject{{"kind", "scan"}, {"apps", JSONArray{cut}}}));
    const auto failure = handler.handle("scan_junk", arguments, silent);
    EXPECT_TRUE(failure.isError);
    // The worker's text already starts with its code, and the code is not added a second time.
    EXPECT_EQ(failure.text, "[invalid_input] No app is named \"" + cut + "\".");
    EXPECT_EQ(worker->calls().at(0).arguments, JSONValue(JSONObject{{"apps", JSONArray{name}}}));
}

// A long folder path is cut where the answer quotes it, in the text as the model's texts escape it, and where a
// string of the document is the path; the paths of what lies in the folder begin with it and stay whole.
TEST_F(CapabilityToolHandlingTest, AnAnswerListingAFoldersChildrenKeepsTheirPathsWhole) {
    std::string path = "/home/me";
    while (path.size() < 300) {
        path += "/deep-folder.d";
    }
    // The loop stops at 302 characters, 8 to begin with plus 21 times 14, and this drops the last
    // two. The test relies on 300 being longer than maximumLength.
    path.resize(300);
    // Puts a backslash before each hyphen and full stop, the two characters in these paths that
    // the texts escape.
    const auto escaped = [](std::string_view text) {
        std::string result;
        for (const char character : text) {
            if (character == '-' || character == '.') {
                result.push_back('\\');
            }
            result.push_back(character);
        }
        return result;
    };
    const std::string first = path + "/a.txt";
    const std::string second = path + "/b";
    // Builds both the worker's text and the expected one, so the two can differ in the quoted
    // folder alone. The children are always written from the full path.
    const auto answer = [&](std::string_view folder) {
        return "Folder \"" + escaped(folder) + "\": 2 items\n| Path | Size |\n| " + escaped(first) + " | 1 kB |\n| " +
               escaped(second) + " | 2 kB |\nThe largest is \"" + escaped(first) + "\".";
    };
    const auto document = [&](std::string_view folder) {
        return JSONValue(JSONObject{{"folder", std::string(folder)},
                                    {"children", JSONArray{JSONObject{{"path", first}, {"name", "a.txt"}},
                                                           JSONObject{{"path", second}, {"name", "b"}}}}});
    };
    worker->script({served(document(path), answer(path))});

    const auto outcome = handler.handle("describe_folders", encoded(JSONObject{{"folders", JSONArray{path}}}), silent);
    // The length is measured on the unescaped path and the escaping is applied afterwards, so the
    // backslashes do not count towards the limit.
    const std::string cut = path.substr(0, QuotedArguments::maximumLength) + std::string(QuotedArguments::ellipsis);
    EXPECT_EQ(outcome.text, answer(cut));
    EXPECT_EQ(json(outcome.structuredContent.bytes()), document(cut));
}

} // namespace
} // namespace SparrowickRSkill
