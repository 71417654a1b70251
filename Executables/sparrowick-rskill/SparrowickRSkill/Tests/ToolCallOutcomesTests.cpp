#include "RSkillFixtures.hpp"

#include <SparrowickRSkill/CapabilityForwarding.hpp>
#include <SparrowickRSkill/ToolCallOutcomes.hpp>

#include <AgentAbilitiesCore/Definitions/AllToolsTexts.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/MoveItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RunMaintenanceTasksTool.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace SparrowickRSkill {
namespace {

using namespace SparrowickRSkillTesting;
using CleanupLinkCore::BridgeInvocationOutcome;
using CleanupLinkCore::BridgeInvocationResult;
using CleanupLinkCore::BridgeUnservedReason;
using Outcome = Platform::SkillServer::ToolCallOutcome;
using CleanUpTexts = AgentAbilitiesCore::CleanUpTool::Texts;

// The document keeps the failure's own message, "Busy now.", although the text shown beside it is
// the longer advice, "Try later.".
const std::string failureDocument =
    R"({"code":"busy","error":{"code":"busy","message":"Busy now."},"kind":"error","message":"Busy now.","schema_version":2})";

// Only a failure without a document of its own gets one, along with the "[busy]" prefix, and a
// text that already starts with the prefix is left alone. A result that brings its document keeps
// both document and text as they are, whether or not it is an error and even when the document has
// no message.
TEST(ToolCallOutcome, ResultsConvertToOutcomes) {
    struct Case {
        std::string name;
        BridgeInvocationResult result;
        Outcome expected;
    };
    // JSON has no way to write NaN, so this document cannot be encoded. The answer then falls back
    // to "{}", and the text and the error flag stay as they were.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [name, result, expected] : std::vector<Case>{
             {"failure gets its document and prefix",
              BridgeInvocationResult::failure("busy", "Busy now.", "Try later."),
              Outcome{"[busy] Try later.", failureDocument, true}},
             {"prefix never doubled", BridgeInvocationResult::failure("busy", "Busy now.", "[busy] Try later."),
              Outcome{"[busy] Try later.", failureDocument, true}},
             {"document passes unchanged",
              {"t", json(R"({"schema_version":2,"code":"busy","message":"m"})"), true},
              Outcome{"t", R"({"schema_version":2,"code":"busy","message":"m"})", true}},
             {"no message", {"t", json(R"({"code":"busy"})"), true}, Outcome{"t", R"({"code":"busy"})", true}},
             {"not an error",
              {"t", json(R"({"code":"busy","message":"m"})"), false},
              Outcome{"t", R"({"code":"busy","message":"m"})", false}},
             {"unencodable",
              {"t", JSONValue(Platform::Foundation::JSONArray{JSONValue(nan)}), false},
              Outcome{"t", "{}", false}},
         }) {
        EXPECT_EQ(ToolCallOutcomes::outcome(result), expected) << name;
    }
}

// A given text replaces only the wording. The code prefix is still put before it, and the document
// still names the field, "list_id", so a host can tell which argument was wrong. Without a given
// text the wording comes from the shared failure texts.
TEST(ToolCallOutcome, InvalidInputAnswers) {
    const auto failure = AgentAbilitiesCore::CapabilityFailure::invalidInput("list_id", "bad id");
    const auto given = ToolCallOutcomes::failureOutcome(failure, "Given text.");
    EXPECT_EQ(given.text, "[invalid_input] Given text.");
    EXPECT_TRUE(given.isError);
    EXPECT_NE(given.structuredContent.bytes().find(R"("field":"list_id")"), std::string::npos);
    EXPECT_NE(given.structuredContent.bytes().find(R"("kind":"error")"), std::string::npos);
    EXPECT_EQ(ToolCallOutcomes::failureOutcome(failure).text,
              "[invalid_input] " + AgentAbilitiesCore::AllToolsTexts::rSkillFailureText(failure));
}

TEST(ToolCallOutcome, RefusalFacts) {
    auto cleanup = std::make_shared<CleanupConfirmation>();
    // Both scans have to be known before any refusal is asked for: "s1" with a block of version
    // "v1", and "stepped" through a recorded scan document that carries a step.
    cleanup->storeBlock("s1", block("s1", "v1", 1, {row("A", 0), row("B", 0)}));
    cleanup->record(structured(scan("stepped", {}, std::nullopt, Schema::Scan::Step{1, 2, std::nullopt})));
    // The outcomes share the confirmation filled above and do not copy it; the log is ignored.
    const ToolCallOutcomes outcomes(std::make_shared<WorkerCallHistory>(), cleanup, [](const std::string&) {});
    using Refusal = ToolCallOutcomes::Refusal;
    struct Case {
        Refusal refusal;
        std::string arguments;
        std::string fact;
    };
    // For run and removal the presence of a "step" key decides, whatever its value, so null counts
    // as well. For move and clean the scan id is looked up instead. The hint at a smaller
    // selection is added only when the version matches the stored block: "v1" gets it, "v0" does
    // not.
    for (const auto& [refusal, arguments, fact] : std::vector<Case>{
             {Refusal::run, R"({"tasks":[]})",
              std::string(AgentAbilitiesCore::RunMaintenanceTasksTool::Texts::runRefusedFact)},
             {Refusal::run, R"({"step":null})", std::string(CleanUpTexts::steppedDeniedFact)},
             {Refusal::removal, R"({"items":[]})",
              std::string(AgentAbilitiesCore::RemovePerformanceItemsTool::Texts::removeRefusedFact)},
             {Refusal::removal, R"({"step":"x"})", std::string(CleanUpTexts::steppedDeniedFact)},
             {Refusal::move, R"({"scan_id":"s1"})",
              std::string(AgentAbilitiesCore::MoveItemsTool::Texts::moveRefusedFact)},
             {Refusal::move, R"({"scan_id":"stepped"})", std::string(CleanUpTexts::steppedDeniedFact)},
             {Refusal::clean, R"({"scan_id":"s1","selection_version":"v1"})",
              std::string(CleanUpTexts::cleanRefusedFact) + " " + std::string(CleanUpTexts::smallerSelectionFact)},
             {Refusal::clean, R"({"scan_id":"s1","selection_version":"v0"})",
              std::string(CleanUpTexts::cleanRefusedFact)},
             {Refusal::clean, R"({"scan_id":"stepped"})", std::string(CleanUpTexts::steppedDeniedFact)},
         }) {
        // One object answers all the cases in turn, so a refusal must not forget the scan:
        // "stepped" is asked for twice, and the block of "s1" is still needed after its move was
        // refused.
        const auto answer = outcomes.refusalOutcome(refusal, json(arguments));
        EXPECT_EQ(answer.text, "[cancelled] " + fact) << arguments;
        EXPECT_TRUE(answer.isError);
        EXPECT_NE(answer.structuredContent.bytes().find(R"("code":"cancelled")"), std::string::npos);
    }
}

// The texts keep apart what matters when reading a log: a lost call says whether its request had
// gone out, so whether the worker may have acted on it, and a failed start carries its own reason
// in brackets.
TEST(ToolCallOutcome, OutcomeDescriptions) {
    using CleanupLinkCore::WorkerStartFailure;
    EXPECT_EQ(ToolCallOutcomes::outcomeDescription(BridgeInvocationOutcome::served({})), "served");
    EXPECT_EQ(
        ToolCallOutcomes::outcomeDescription(BridgeInvocationOutcome::unserved(BridgeUnservedReason::noHostApp())),
        "unserved: noHostApp");
    EXPECT_EQ(ToolCallOutcomes::outcomeDescription(BridgeInvocationOutcome::unserved(
                  BridgeUnservedReason::startFailed(WorkerStartFailure::spawnFailed))),
              "unserved: startFailed(spawnFailed)");
    EXPECT_EQ(ToolCallOutcomes::outcomeDescription(BridgeInvocationOutcome::lost(true)), "lost, request sent");
    EXPECT_EQ(ToolCallOutcomes::outcomeDescription(BridgeInvocationOutcome::lost(false)), "lost, request not sent");
    EXPECT_EQ(ToolCallOutcomes::outcomeDescription(BridgeInvocationOutcome::cancelled()), "cancelled by the host");
}

// The name is no tool's and the answer is still that there is no host app, so the name is not
// checked first. All three callbacks raise the same counter, and a total of 0 shows that no
// progress was reported, no question asked and the last callback left alone.
TEST(NoWorker, AnswersUnservedAndCallsNothing) {
    const NoWorker worker;
    int calls = 0;
    const auto outcome = worker.invoke(
        "Not A Tool", json("{}"), [&](double, const std::optional<std::string>&) { ++calls; },
        [&](const CleanupLinkCore::BridgeQuestion&) { return ++calls > 0; }, [&] { ++calls; });
    EXPECT_EQ(outcome, BridgeInvocationOutcome::unserved(BridgeUnservedReason::noHostApp()));
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace SparrowickRSkill
