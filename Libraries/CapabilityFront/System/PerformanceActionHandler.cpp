/*
 * Turns one tool call into a single port operation and a result built from its outcomes. The list
 * id, the items and the step arguments are checked before the port is used, so a call rejected
 * here changes nothing on the host. An outcome with a reason counts as failed, and the text and
 * the structured document share the same counts. The run ledger is shared state: its step is read
 * once the port has answered, and finish is called only when a step was found.
 */
#include <CapabilityFront/System/PerformanceActionHandler.hpp>

#include <CapabilityFront/Cleanup/CleanupTexts.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/PerformanceActionTexts.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/Outputs/NameText.hpp>

#include <algorithm>
#include <limits>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;
using Platform::Foundation::fromRawValue;
using Kind = ResultSchemaV2::Done::Kind;
using Outcome = ResultSchemaV2::PerformanceAction::Outcome;
using ReasonKind = ResultSchemaV2::PerformanceAction::Reason::Kind;
using RunOutcome = ResultSchemaV2::Run::Outcome;

namespace {

// The word becomes the end of the ledger key, so changing one here would miss the step that the
// listing recorded under the old word.
std::string_view kindWord(Kind kind) {
    switch (kind) {
    case Kind::maintenanceTask:
        return "maintenance_tasks";
    case Kind::loginItem:
        return "login_items";
    case Kind::backgroundItem:
        return "background_items";
    case Kind::app:
        break;
    }
    return "apps";
}

std::string line(std::string_view text) {
    return NameText::line(text, NameText::maxLength).value_or(std::string());
}

std::string quotedLine(std::string_view text) {
    return quotedName(line(text));
}

bool isHelperBlocked(const Outcome& outcome) {
    return outcome.reason && outcome.reason->kind == ReasonKind::helperNotAllowed;
}

// Addition overflows only when both operands have the same sign, so the sign of value tells which
// limit was passed. With sum one below the maximum, adding 5 gives the maximum rather than
// undefined signed overflow.
std::int64_t saturatingSum(std::int64_t sum, std::int64_t value) {
    std::int64_t result = 0;
    if (__builtin_add_overflow(sum, value, &result)) {
        return value > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return result;
}

} // namespace

PerformanceActionHandler::PerformanceActionHandler(CapabilityID id, std::shared_ptr<PerformancePort> port,
                                                   CleanupHostProfile host, std::shared_ptr<RunLedger> runLedger)
    : id_(std::move(id)), port_(std::move(port)), host_(std::move(host)), runLedger_(std::move(runLedger)) {}

CapabilityResult PerformanceActionHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                                  const Progress& progress) const {
    const auto listID = arguments.string(Catalog::parameterListID);
    if (listID && !Catalog::isListID(*listID)) {
        return CapabilityResult::failure(CapabilityFailure::invalidInput("list_id", std::string(Catalog::listIDRule)));
    }

    // An id other than runMaintenanceTasks takes the removal path throughout this method.
    const bool runsTasks = id_ == CapabilityID::runMaintenanceTasks;
    std::vector<PerformanceTaskKey> keys;
    std::vector<std::string> ids;
    Kind kind = Kind::maintenanceTask;
    std::int64_t asked = 0;
    if (runsTasks) {
        for (const auto& text : arguments.strings(Catalog::parameterTasks).value_or(std::vector<std::string>{})) {
            // A text that names no task key is skipped, and asked counts what is left: three texts
            // with one unknown give two keys for the port and an asked count of 2.
            if (const auto key = fromRawValue<PerformanceTaskKey>(text)) {
                keys.push_back(*key);
            }
        }
        asked = static_cast<std::int64_t>(keys.size());
    } else {
        ids = arguments.strings(Catalog::parameterItemIDs).value_or(std::vector<std::string>{});
        // One kind must cover all the ids, because it picks the ledger key, the count line's
        // wording and the kind in the document.
        const auto itemKind = RemovePerformanceItemsTool::kind(ids);
        if (!itemKind) {
            return CapabilityResult::failure(
                CapabilityFailure::invalidInput("items", RemovePerformanceItemsTool::Texts::oneKindReason()));
        }
        kind = *itemKind;
        asked = static_cast<std::int64_t>(ids.size());
    }
    // The result has two layers: an error means bad step arguments and ends the call, while an
    // empty value inside a good result means the call is not part of a run in steps.
    const auto step =
        Catalog::step(arguments.integer(Catalog::parameterStep), arguments.integer(Catalog::parameterSteps));
    if (!step) {
        return CapabilityResult::failure(step.error());
    }

    auto answer = runsTasks ? port_->runMaintenanceTasks(keys, progress) : port_->removePerformanceItems(ids, progress);

    const auto ledgerKey = std::string(RunLedger::performancePrefix) + std::string(kindWord(kind));
    const auto ledgerStep = *step && runLedger_ ? runLedger_->step(ledgerKey) : std::nullopt;
    if (!answer) {
        const auto code = answer.error().code();
        // A cancelled or busy answer leaves the step unfinished in the ledger; other errors close
        // it as failed, with no record and 0 bytes freed.
        if (ledgerStep && code != "cancelled" && code != "busy") {
            runLedger_->finish(ledgerKey, std::nullopt, 0, RunOutcome::failed);
        }
        return CapabilityResult::failure(std::move(answer.error()));
    }
    auto& run = *answer;

    std::int64_t failedCount = 0;
    std::int64_t helperBlocked = 0;
    std::int64_t freed = 0;
    for (const auto& outcome : run.outcomes) {
        failedCount += outcome.reason ? 1 : 0;
        helperBlocked += isHelperBlocked(outcome) ? 1 : 0;
        freed = saturatingSum(freed, outcome.freedBytes);
    }
    const auto total = static_cast<std::int64_t>(run.outcomes.size());
    // This counts against the outcomes the port returned, not against asked. If 5 were asked and a
    // stopped run returned 3 outcomes, 1 with a reason, done is 2 and the count line receives 2
    // and 5.
    const auto done = total - failedCount;

    std::string text = PerformanceActionTexts::countLine(done, asked, kind);
    if (run.wasStopped) {
        text.append("\n").append(runsTasks ? PerformanceActionTexts::stoppedFact
                                           : PerformanceActionTexts::removalStoppedFact);
    }
    for (const auto& outcome : run.outcomes) {
        if (!outcome.reason) {
            continue;
        }
        std::vector<std::string> names;
        if (outcome.reason->names) {
            names.reserve(outcome.reason->names->size());
            for (const auto& name : *outcome.reason->names) {
                names.push_back(quotedLine(name));
            }
        }
        // Ids and titles come from the host, so they are cut to one line; a line feed in a title
        // could otherwise start a false row.
        text.append("\n- ").append(line(outcome.id)).append(" ").append(quotedLine(outcome.title)).append(": ");
        text.append(PerformanceActionTexts::reason(outcome.reason->kind, names));
    }
    if (freed > 0) {
        text.append("\n").append(PerformanceActionTexts::freedLabel).append(" ").append(host_.sizes().text(freed));
        text.append(".");
    }
    const bool skillHost = host_.response().rulesInSkills;
    if (skillHost && helperBlocked > 0 && !run.wasStopped) {
        std::vector<std::string> needing;
        std::vector<std::string> blockedIDs;
        for (const auto& outcome : run.outcomes) {
            if (isHelperBlocked(outcome)) {
                needing.push_back(quotedLine(outcome.title));
                if (auto id = NameText::line(outcome.id, NameText::maxLength)) {
                    blockedIDs.push_back(std::move(*id));
                }
            }
        }
        // Repeating the call unchanged fits only if it would cover exactly the blocked items: no
        // open step, a list id, nothing done and no other kind of failure. Then onlyIDs stays
        // empty. With 3 outcomes, 1 done and 2 blocked, the two blocked ids are passed instead, so
        // the finished one is not named again.
        const bool sameArguments = !ledgerStep && done == 0 && helperBlocked == failedCount && listID;
        std::optional<std::vector<std::string>> onlyIDs;
        if (!sameArguments) {
            onlyIDs = std::move(blockedIDs);
        }
        text.append("\n").append(PerformanceActionTexts::helperNotAllowed(id_, needing, onlyIDs));
    }
    if (ledgerStep && skillHost) {
        text.append("\n").append(CleanUpTool::Texts::stepFact);
    }

    const ResultSchemaV2::Done doneRecord{runsTasks ? ResultSchemaV2::CleanupAction::run
                                                    : ResultSchemaV2::CleanupAction::remove,
                                          kind, static_cast<std::ptrdiff_t>(done)};
    if (ledgerStep) {
        std::optional<RunOutcome> outcome;
        // No failures and no stop give cleaned, even for an empty list of outcomes. A stop before
        // anything was done gives no outcome, so the step stays unfinished. The rest is failed
        // when done is 0 and partly otherwise: 2 done and 1 failed is partly, and so is a stop
        // after 2 successes.
        if (failedCount == 0 && !run.wasStopped) {
            outcome = RunOutcome::cleaned;
        } else if (!(run.wasStopped && done == 0)) {
            outcome = done == 0 ? RunOutcome::failed : RunOutcome::partly;
        }
        if (outcome) {
            runLedger_->finish(ledgerKey, doneRecord, freed, *outcome);
        }
    }

    ResultSchemaV2::PerformanceAction document;
    document.listID = listID;
    document.done = doneRecord;
    document.freedBytes = freed;
    document.wasStopped = run.wasStopped;
    // The outcomes are moved out last, because the counts, the reason lines and the helper note
    // above all read them.
    document.outcomes = std::move(run.outcomes);
    document.step = ledgerStep;
    return CapabilityResult::success(
        CapabilityPayload(PerformanceActionToolOutput{std::move(text), std::move(document)}));
}

} // namespace CapabilityFront
