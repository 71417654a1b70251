/*
 * Moves the asked scan rows to Applications and reports what happened to each. handle checks the
 * arguments, drops repeated identifiers and makes one call to the port; the returned rows then
 * feed the ledger entry, the readable outline and the structured document. Arguments that fail a
 * check return before the port or the ledger is touched. The ledger may be null, which leaves out
 * the recording and the step, but the port must be set.
 */
#include <CapabilityFront/Cleanup/MoveItemsHandler.hpp>

#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>
#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>
#include <AgentAbilitiesCore/ResultSchema/Clean.hpp>

#include <algorithm>
#include <unordered_set>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;
using Outcome = ResultSchemaV2::Run::Outcome;

namespace {

// Joins the same catalog list that handle checks `to` against, so the error text names exactly the
// values it accepts.
std::string destinations() {
    std::string joined;
    for (const auto destination : Catalog::moveDestinations) {
        if (!joined.empty()) {
            joined.append(", ");
        }
        joined.append(destination);
    }
    return joined;
}

} // namespace

MoveItemsHandler::MoveItemsHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                   std::shared_ptr<RunLedger> runLedger)
    : id_(CapabilityID::moveItems), port_(std::move(port)), host_(std::move(host)), runLedger_(std::move(runLedger)) {}

CapabilityResult MoveItemsHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                          const Progress&) const {
    const auto scanID = arguments.string("scan_id");
    if (!scanID) {
        return CapabilityResult::failure(CapabilityFailure::invalidInput("scan_id", "required"));
    }
    // A missing list is treated as an empty one, so both get the same error.
    const auto asked = arguments.strings("node_ids").value_or(std::vector<std::string>{});
    // Repeats count towards the limit, because they are dropped only further down.
    if (asked.empty() || static_cast<std::int64_t>(asked.size()) > Catalog::maxMoveItems) {
        return CapabilityResult::failure(
            CapabilityFailure::invalidInput("node_ids", "1 to " + std::to_string(Catalog::maxMoveItems) + " node_ids"));
    }
    const auto to = arguments.string("to");
    if (!to || std::ranges::find(Catalog::moveDestinations, *to) == Catalog::moveDestinations.end()) {
        return CapabilityResult::failure(CapabilityFailure::invalidInput("to", "one of " + destinations()));
    }
    std::vector<std::string> nodeIDs;
    // Holds views into the strings of `asked`, which therefore must stay unchanged while this set
    // is in use.
    std::unordered_set<std::string_view> seen;
    nodeIDs.reserve(asked.size());
    for (const auto& nodeID : asked) {
        // insert reports true only for a first sighting, so a, b, a becomes a, b in the order
        // asked.
        if (seen.insert(nodeID).second) {
            nodeIDs.push_back(nodeID);
        }
    }

    // `to` is only checked, not passed on: the port gets `applications`, which the fixed ending of
    // the outline matches.
    auto moved = port_->move(*scanID, nodeIDs, CleanupTreeMoveDestination::applications);
    if (!moved) {
        const auto code = moved.error().code();
        // "busy" and "scan_expired" leave the ledger as it was. Any other failure is recorded as a
        // failed step with nothing done and 0 bytes.
        if (code != "busy" && code != "scan_expired" && runLedger_) {
            runLedger_->finish(*scanID, std::nullopt, 0, Outcome::failed);
        }
        return CapabilityResult::failure(std::move(moved.error()));
    }
    const auto& result = *moved;
    // Without a ledger there is no step, and then both the document's step and the closing step
    // line stay empty.
    const auto step = runLedger_ ? runLedger_->step(*scanID) : std::nullopt;
    // Counts the rows the port returned, not the identifiers asked for.
    const auto total = static_cast<std::int64_t>(result.rows.size());
    const auto movedCount =
        static_cast<std::int64_t>(std::ranges::count_if(result.rows, [](const auto& row) { return row.moved(); }));
    const ResultSchemaV2::Done done{ResultSchemaV2::CleanupAction::move, ResultSchemaV2::Done::Kind::app, movedCount};
    if (runLedger_) {
        // With three rows, 3 moved is `cleaned`, 0 is `failed` and 2 is `partly`. The freed bytes
        // stay 0 even when rows moved; their sizes appear in the outline.
        const auto outcome = movedCount == total ? Outcome::cleaned
                             : movedCount == 0   ? Outcome::failed
                                                 : Outcome::partly;
        runLedger_->finish(*scanID, done, 0, outcome);
    }

    const auto counts = std::to_string(movedCount) + " of " + std::to_string(total);
    std::string outline = "Moved " + counts;
    // With none moved the outline is just "Moved 0 of 3.", without a colon, list or destination.
    if (movedCount > 0) {
        outline.append(": ");
        bool first = true;
        for (const auto& row : result.rows) {
            if (!row.moved()) {
                continue;
            }
            if (!first) {
                outline.append(", ");
            }
            first = false;
            outline.append(quotedName(row.title)).append(" (").append(SizeText::bytes(row.size)).append(")");
        }
        outline.append(" \u2192 Applications");
    }
    outline.append(".");
    std::vector<ResultSchemaV2::Clean::Outcome> outcomes;
    std::vector<std::string> failedNodeIDs;
    outcomes.reserve(result.rows.size());
    // One pass fills the outcomes for all rows and, for those that did not move, adds a line below
    // the outline's first sentence and a failed identifier, all in row order.
    for (const auto& row : result.rows) {
        ResultSchemaV2::Clean::Outcome outcome;
        outcome.title = row.title;
        outcome.status = row.moved() ? ResultSchemaV2::Clean::Outcome::Status::succeeded
                                     : ResultSchemaV2::Clean::Outcome::Status::failed;
        // The document type is the one for cleaning, so a row that stayed put is expressed as one
        // item not removed, with its full size.
        outcome.notRemovedCount = row.moved() ? 0 : 1;
        outcome.notRemovedSizeBytes = row.moved() ? 0 : row.size;
        outcome.reason = row.notMovedReason;
        outcomes.push_back(std::move(outcome));
        if (!row.moved()) {
            // Relies on each row whose `moved()` is false having a `notMovedReason`, since it is
            // dereferenced here.
            outline.append("\nNot moved: ")
                .append(quotedName(row.title))
                .append(" \u2014 ")
                .append(*row.notMovedReason);
            failedNodeIDs.push_back(row.nodeID);
        }
    }
    if (host_.response().rulesInSkills && step) {
        outline.append("\n").append(CleanUpTool::Texts::stepFact);
    }
    // Takes over both lists by move, so they must not be read after this.
    const ResultSchemaV2::Clean document(*scanID, 0, false, std::move(outcomes), std::move(failedNodeIDs),
                                         ResultSchemaMapper::module(result.scanned), done, step, std::nullopt);
    auto structured = ResultSchemaV2::json(document);
    auto output = makeCleanupToolOutput(result, "Moved " + counts + ".", std::move(outline), std::move(structured));
    // Output without its structured part becomes an internal error, although the move has been
    // made and recorded by then.
    if (!output || !output->structured) {
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

} // namespace CapabilityFront
