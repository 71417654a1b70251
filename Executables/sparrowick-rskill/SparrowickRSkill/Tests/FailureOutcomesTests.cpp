/*
 * Checks the text, error flag and log line with which a tool call ends when the worker did not
 * serve it or answered with an error. Unserved calls go through unservedOutcome, which logs one
 * line per call here, and served errors go through servedErrorOutcome, which logs nothing. Both
 * choose the text by the failure, the interruption class of the tool and whether the call was
 * stepped. Both also look at earlier failures in a shared history, so the order of calls within a
 * test matters. Expected texts mostly come from the shared text functions, so the tests check the
 * choice more than the wording.
 */
#include "RSkillFixtures.hpp"

#include <SparrowickRSkill/ToolCallOutcomes.hpp>

#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>

#include <gtest/gtest.h>

namespace SparrowickRSkill {
namespace {

using namespace SparrowickRSkillTesting;
using AgentAbilitiesCore::InterruptionClass;
using AgentAbilitiesCore::WorkerFailureTexts;
using CleanupLinkCore::BridgeInvocationOutcome;
using CleanupLinkCore::BridgeInvocationResult;
using CleanupLinkCore::BridgeUnservedReason;
using Failure = WorkerFailureTexts::Failure;
using Interruption = WorkerFailureTexts::Interruption;

// The line that ends the text of certain failures when the call was stepped. It is copied into a
// string so that the expected texts can be joined with +.
const std::string stepFact(AgentAbilitiesCore::CleanUpTool::Texts::stepFact);

// GoogleTest builds a new fixture for each test, so the history and the log start out empty every
// time.
struct FailureOutcomesTest : testing::Test {
    // Declared before outcomes, whose log function writes here, so that it is built first and
    // destroyed last.
    std::vector<std::string> logged;
    ToolCallOutcomes outcomes{std::make_shared<WorkerCallHistory>(), std::make_shared<CleanupConfirmation>(),
                              [this](const std::string& line) { logged.push_back(line); }};

    static std::string text(const Failure& failure) { return WorkerFailureTexts::text(failure).text(); }
    // For failures where the step fact takes the place of the closing instruction.
    static std::string withoutInstruction(const Failure& failure) {
        return WorkerFailureTexts::text(failure).textWithoutInstruction();
    }
};

TEST_F(FailureOutcomesTest, NoHostAppIsUnavailableAndLogged) {
    const auto answer = outcomes.unservedOutcome(BridgeInvocationOutcome::unserved(BridgeUnservedReason::noHostApp()),
                                                 "scan_junk", InterruptionClass::reads, false);
    EXPECT_EQ(answer.text, text(Failure::noHostApp()));
    // Spells out the code, which the comparison with the shared text above would not pin down.
    EXPECT_TRUE(answer.text.starts_with("[unavailable] "));
    EXPECT_TRUE(answer.isError);
    // The same code must be in the structured content. The search is on raw bytes, so it relies on
    // JSON written without a space after the colon.
    EXPECT_NE(answer.structuredContent.bytes().find(R"("code":"unavailable")"), std::string::npos);
    EXPECT_EQ(logged, std::vector<std::string>{"scan_junk: the Sparrowick worker did not serve the call (unserved: "
                                               "noHostApp); answered unavailable"});
}

TEST_F(FailureOutcomesTest, UnservedCasesChooseTheirTexts) {
    using CleanupLinkCore::WorkerStartFailure;
    struct Case {
        BridgeInvocationOutcome outcome;
        InterruptionClass interruptionClass;
        bool stepped;
        std::string text;
        // What follows the fixed start of the log line: the reason in parentheses, then the code
        // that was answered.
        std::string logTail;
    };
    // A stepped call changes the text for a lost worker, where the fact replaces the instruction,
    // but not for a failed start or a cancelled call. Whether the request was sent shows in the
    // log line. The tool name is "clean_up" throughout while the class varies, so the class comes
    // from the argument and not from the name.
    for (const auto& [outcome, interruptionClass, stepped, expected, logTail] : std::vector<Case>{
             {BridgeInvocationOutcome::unserved(BridgeUnservedReason::startFailed(WorkerStartFailure::spawnFailed)),
              InterruptionClass::reads, true, text(Failure::startFailed()),
              "(unserved: startFailed(spawnFailed)); answered start_failed"},
             {BridgeInvocationOutcome::unserved(BridgeUnservedReason::contractMismatch(3, 4)), InterruptionClass::reads,
              false, text(Failure::versionMismatch()),
              "(unserved: contractMismatch(worker: 3, client: 4)); answered version_mismatch"},
             {BridgeInvocationOutcome::cancelled(), InterruptionClass::cleans, true,
              text(Failure::cancelledByHost(InterruptionClass::cleans)), "(cancelled by the host); answered cancelled"},
             {BridgeInvocationOutcome::lost(true), InterruptionClass::cleans, false,
              text(Failure::interrupted(Interruption::lost, InterruptionClass::cleans, false)),
              "(lost, request sent); answered app_terminated"},
             {BridgeInvocationOutcome::lost(false), InterruptionClass::cleans, true,
              withoutInstruction(Failure::interrupted(Interruption::lost, InterruptionClass::cleans, false)) + "\n" +
                  stepFact,
              "(lost, request not sent); answered app_terminated"},
         }) {
        // The whole log is compared, so lines from earlier cases have to go. The history is not
        // reset: both lost cases expect the first-time text because cleans are not counted as
        // repeats.
        logged.clear();
        EXPECT_EQ(outcomes.unservedOutcome(outcome, "clean_up", interruptionClass, stepped).text, expected);
        EXPECT_EQ(logged,
                  std::vector<std::string>{"clean_up: the Sparrowick worker did not serve the call " + logTail});
    }
}

TEST_F(FailureOutcomesTest, RepeatsFollowTheHistory) {
    const auto timedOut = BridgeInvocationOutcome::unserved(BridgeUnservedReason::helloTimedOut());
    // The two timeouts come from different tools, "a" and "b", and the second still counts as a
    // repeat. Start trouble is therefore not tracked per tool.
    EXPECT_EQ(outcomes.unservedOutcome(timedOut, "a", InterruptionClass::reads, false).text,
              text(Failure::starting(false)));
    EXPECT_EQ(outcomes.unservedOutcome(timedOut, "b", InterruptionClass::reads, false).text,
              text(Failure::starting(true)));

    const auto lost = BridgeInvocationOutcome::lost(true);
    // The timeouts above do not make this first lost call a repeat. The second one, for the same
    // tool and class, is.
    EXPECT_EQ(outcomes.unservedOutcome(lost, "get_status", InterruptionClass::reads, false).text,
              text(Failure::interrupted(Interruption::lost, InterruptionClass::reads, false)));
    EXPECT_EQ(outcomes.unservedOutcome(lost, "get_status", InterruptionClass::reads, false).text,
              text(Failure::interrupted(Interruption::lost, InterruptionClass::reads, true)));
    // Losing a clean twice gives the first-time text both times, in line with the empty retry key
    // for that class.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(outcomes.unservedOutcome(lost, "clean_up", InterruptionClass::cleans, false).text,
                  text(Failure::interrupted(Interruption::lost, InterruptionClass::cleans, false)));
    }
}

// The key is the code under which a failure is remembered for spotting repeats. An empty key means
// that it is not remembered.
TEST_F(FailureOutcomesTest, RetryKeysFollowTheTable) {
    using Key = std::optional<std::string>;
    for (const auto interruptionClass :
         {InterruptionClass::cleans, InterruptionClass::moves, InterruptionClass::performs}) {
        // Classes that change something get no key, whatever the interruption was.
        for (const auto interruption : WorkerFailureTexts::allInterruptions) {
            EXPECT_EQ(ToolCallOutcomes::retryKey(interruption, interruptionClass), Key());
        }
    }
    // For these two classes an internal error or a timeout is remembered, but a lost worker is
    // not.
    for (const auto interruptionClass : {InterruptionClass::readsStoredScan, InterruptionClass::sumsUpRun}) {
        EXPECT_EQ(ToolCallOutcomes::retryKey(Interruption::lost, interruptionClass), Key());
        EXPECT_EQ(ToolCallOutcomes::retryKey(Interruption::internalError, interruptionClass), Key("internal_error"));
        EXPECT_EQ(ToolCallOutcomes::retryKey(Interruption::timedOut, interruptionClass), Key("timed_out"));
    }
    // Plain reads differ from the two classes above in that a lost worker has a key as well,
    // "app_terminated".
    EXPECT_EQ(ToolCallOutcomes::retryKey(Interruption::lost, InterruptionClass::reads), Key("app_terminated"));
    EXPECT_EQ(ToolCallOutcomes::retryKey(Interruption::timedOut, InterruptionClass::reads), Key("timed_out"));
}

TEST_F(FailureOutcomesTest, ServedErrorsGetWorkerTextsOrTheStepFact) {
    // Builds a served failure in which the code and the worker's text can vary while the message
    // stays fixed.
    const auto failed = [](std::string code, std::string text = "The worker's text.") {
        return BridgeInvocationResult::failure(std::move(code), "Message.", std::move(text));
    };
    struct Case {
        std::string name;
        BridgeInvocationResult result;
        bool stepped;
        std::string text;
    };
    const auto internal = Failure::interrupted(Interruption::internalError, InterruptionClass::cleans, false);
    // The codes internal_error, timed_out and disabled get a standard text, and the worker's own
    // is dropped. Other codes keep the worker's text behind the code in brackets. A stepped call
    // adds the fact to "scan_expired" but not to "selection_changed", "cancelled" or "disabled". A
    // result without a code gets no brackets, but still gets the fact.
    for (const auto& [name, result, stepped, expected] : std::vector<Case>{
             {"internal error", failed("internal_error"), false, text(internal)},
             {"internal error, stepped", failed("internal_error"), true,
              withoutInstruction(internal) + "\n" + stepFact},
             {"timed out", failed("timed_out"), false,
              text(Failure::interrupted(Interruption::timedOut, InterruptionClass::cleans, false))},
             {"disabled, stepped", failed("disabled"), true, text(Failure::disabled())},
             {"other code", failed("scan_expired"), false, "[scan_expired] The worker's text."},
             {"other code, stepped", failed("scan_expired"), true, "[scan_expired] The worker's text.\n" + stepFact},
             {"selection changed, stepped", failed("selection_changed"), true,
              "[selection_changed] The worker's text."},
             {"cancelled, stepped", failed("cancelled"), true, "[cancelled] The worker's text."},
             {"no code, stepped", {"Plain.", json(R"({"message":"m"})"), true}, true, "Plain.\n" + stepFact},
         }) {
        const auto answer = outcomes.servedErrorOutcome(result, "clean_up", InterruptionClass::cleans, stepped);
        EXPECT_EQ(answer.text, expected) << name;
        EXPECT_TRUE(answer.isError) << name;
    }
    // The worker did serve these calls, so none of them may leave a log line.
    EXPECT_TRUE(logged.empty());
}

TEST_F(FailureOutcomesTest, ServedInternalErrorsRepeatForReadsOnly) {
    const auto failed = BridgeInvocationResult::failure("internal_error", "Message.");
    const auto textFor = [](InterruptionClass interruptionClass, bool repeated) {
        return WorkerFailureTexts::text(Failure::interrupted(Interruption::internalError, interruptionClass, repeated))
            .text();
    };
    EXPECT_EQ(outcomes.servedErrorOutcome(failed, "browse_scan", InterruptionClass::readsStoredScan, false).text,
              textFor(InterruptionClass::readsStoredScan, false));
    // The same tool and code as the call before, so the text is now the one for a repeat.
    EXPECT_EQ(outcomes.servedErrorOutcome(failed, "browse_scan", InterruptionClass::readsStoredScan, false).text,
              textFor(InterruptionClass::readsStoredScan, true));
    EXPECT_EQ(outcomes.servedErrorOutcome(failed, "clean_up", InterruptionClass::cleans, false).text,
              textFor(InterruptionClass::cleans, false));
    // A clean has no retry key, so the second identical failure reads like the first.
    EXPECT_EQ(outcomes.servedErrorOutcome(failed, "clean_up", InterruptionClass::cleans, false).text,
              textFor(InterruptionClass::cleans, false));
}

} // namespace
} // namespace SparrowickRSkill
