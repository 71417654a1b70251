/*
 * Applies one selection change through the port and turns the changed scan that comes back into
 * the tool's answer. Arguments are checked first, so a refused call leaves the selection
 * untouched. The confirmation block is built next, because the answer text takes its selection
 * version and open apps from it; text, summary line and document then go into one output.
 */
#include <CapabilityFront/Cleanup/SelectItemsHandler.hpp>

#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/SkillHostScanAnswer.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/SelectItemsTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <string>
#include <vector>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;

SelectItemsHandler::SelectItemsHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                       std::shared_ptr<RunLedger> runLedger, Clock now)
    : id_(CapabilityID::selectItems), port_(std::move(port)), host_(std::move(host)), runLedger_(std::move(runLedger)),
      now_(std::move(now)) {}

CapabilityResult SelectItemsHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                            const Progress&) const {
    const auto scanID = arguments.string(Catalog::parameterScanID);
    if (!scanID) {
        return CapabilityResult::failure(CapabilityFailure::invalidInput("scan_id", "required"));
    }
    // A missing list and an empty one count the same, so the checks below need to test only for
    // emptiness.
    const auto select = arguments.strings(Catalog::parameterSelect).value_or(std::vector<std::string>{});
    const auto deselect = arguments.strings(Catalog::parameterDeselect).value_or(std::vector<std::string>{});
    const bool recommended = arguments.boolean(Catalog::parameterRecommended) == true;
    // A reset excludes naming rows: recommended with select ["a"] is refused, and so is a call
    // with neither, such as recommended false and two empty lists.
    if (recommended && (!select.empty() || !deselect.empty())) {
        return CapabilityResult::failure(CapabilityFailure::invalidInput(
            "recommended", std::string(SelectItemsTool::Texts::recommendedAloneReason)));
    }
    if (!recommended && select.empty() && deselect.empty()) {
        return CapabilityResult::failure(
            CapabilityFailure::invalidInput("select", std::string(SelectItemsTool::Texts::nothingNamedReason)));
    }
    auto changed = recommended ? port_->selectRecommended(*scanID) : port_->select(*scanID, select, deselect);
    if (!changed) {
        return CapabilityResult::failure(std::move(changed.error()));
    }
    const auto& scan = *changed;
    // Read once, so the answer text and the document measure the scan's age against the same
    // moment.
    const auto now = now_();
    const auto& sizes = host_.sizes();
    auto confirmation = scanConfirmationBlock(scan, *port_, host_);

    ScanAnswerContext context;
    context.lead =
        "Selection updated: " + sizes.text(scan.selectedSize()) + " selected of " + sizes.text(scan.totalSize()) + ".";
    context.fromSelect = true;
    // Must run before the block is moved into the document below. Without a block the context
    // keeps its default version and open apps.
    if (confirmation) {
        context.selectionVersion = confirmation->selectionVersion;
        context.openApps = confirmation->openApps.value_or(std::vector<std::string>{});
    }
    auto outline = scanAnswerText(scan, now, host_, context);
    auto summary = scanSummaryLine(scan, sizes);
    const auto step = runLedger_ ? runLedger_->step(scan.scanID) : std::nullopt;
    const auto document = scanDocument(scan, now, {}, std::move(confirmation), step);
    auto output = makeCleanupToolOutput(scan, std::move(summary), std::move(outline), ResultSchemaV2::json(document));
    // The port has already changed the selection by now; this failure does not take the change
    // back.
    if (!output) {
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

} // namespace CapabilityFront
