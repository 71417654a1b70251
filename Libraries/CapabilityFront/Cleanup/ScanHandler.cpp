/*
 * Turns one scan invocation into an answer: it checks the arguments, then the permission notices,
 * scans through the port, records the scan, and builds the text and the document from the same
 * scan. The order matters, because a refused request must neither reach the port nor leave a trace
 * in a ledger. Two factories build the handlers: the skill host's scans share one run ledger and
 * offer history, while the folder-map scan holds a scan ledger instead. Handling is const and
 * writes no member of its own; what lasts goes into those shared objects.
 */
#include <CapabilityFront/Cleanup/ScanHandler.hpp>

#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/PermissionWork.hpp>
#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>
#include <CapabilityFront/Cleanup/ScanRequest.hpp>
#include <CapabilityFront/Cleanup/SkillHostScanAnswer.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;
namespace Categories = CleanupTreeCategories;
using Platform::Foundation::Date;

namespace {

// Starts with a space because it is appended straight after the no-access sentence.
constexpr std::string_view alreadyAskedNote =
    " Say so in one short sentence with the result; the user was already asked about it.";

std::vector<CleanupTreeCategory> listOf(std::span<const CleanupTreeCategory> categories) {
    return {categories.begin(), categories.end()};
}

} // namespace

// The ledgers and the offer history may be null, and are tested before use; the port and the clock
// are called without a test, so both must be set.
ScanHandler::ScanHandler(CapabilityID id, std::vector<CleanupTreeCategory> categories,
                         std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                         std::shared_ptr<CleanupScanLedger> ledger, std::shared_ptr<RunLedger> runLedger, Clock now,
                         std::shared_ptr<CleanOfferHistory> offerHistory)
    : id_(std::move(id)), categories_(std::move(categories)), port_(std::move(port)), host_(std::move(host)),
      ledger_(std::move(ledger)), runLedger_(std::move(runLedger)), now_(std::move(now)),
      offerHistory_(std::move(offerHistory)) {}

std::vector<std::shared_ptr<const ScanHandler>>
ScanHandler::all(const std::shared_ptr<CleanupTreePort>& port, const CleanupHostProfile& host,
                 const std::shared_ptr<RunLedger>& runLedger, const std::shared_ptr<CleanOfferHistory>& offerHistory) {
    // Pairs each tool identifier with the categories it may scan. The order of the rows is the
    // order of the returned handlers.
    const std::pair<const CapabilityID*, std::span<const CleanupTreeCategory>> tools[] = {
        {&CapabilityID::scanJunk, Categories::junkCleanup()},
        {&CapabilityID::scanAppLeftovers, Categories::applications()},
        {&CapabilityID::scanApps32Bit, Categories::apps32BitOnly()},
        {&CapabilityID::scanApplications, Categories::uninstallerOnly()},
        {&CapabilityID::scanAppUpdates, Categories::appUpdatesOnly()},
        {&CapabilityID::scanDuplicates, Categories::duplicatesOnly()},
        {&CapabilityID::scanPurgeableSpace, Categories::purgeableSpaceOnly()},
    };
    std::vector<std::shared_ptr<const ScanHandler>> handlers;
    handlers.reserve(std::size(tools));
    // The spans are copied into a vector per handler, so a handler owns its categories. The null
    // argument is the scan ledger, which these scans do without.
    for (const auto& [id, categories] : tools) {
        handlers.push_back(std::make_shared<const ScanHandler>(*id, listOf(categories), port, host, nullptr, runLedger,
                                                               Date::now, offerHistory));
    }
    return handlers;
}

// Passes no run ledger and leaves the offer history at its null default, so a step given here goes
// into the document as parsed, without being stamped by a run.
std::shared_ptr<const ScanHandler> ScanHandler::spanView(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                                         std::shared_ptr<CleanupScanLedger> ledger) {
    return std::make_shared<const ScanHandler>(CapabilityID::scanSpanView, listOf(Categories::spanViewOnly()),
                                               std::move(port), std::move(host), std::move(ledger), nullptr, Date::now);
}

CapabilityResult ScanHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                     const Progress& progress) const {
    auto step = Catalog::step(arguments.integer(Catalog::parameterStep), arguments.integer(Catalog::parameterSteps));
    // The outer value fails on step arguments that do not parse; an empty inner value means that
    // no step was given, which is no error.
    if (!step) {
        return CapabilityResult::failure(std::move(step.error()));
    }
    const bool stepGiven = step->has_value();
    auto request = scanRequest(id_, categories_, arguments);
    if (!request) {
        return CapabilityResult::failure(std::move(request.error()));
    }

    // Built from the parsed request rather than the tool's full category list, so a narrowed scan
    // is judged by what it will really read.
    const PermissionWork work(request->categories, request->filters, false);
    const auto askedList = arguments.strings(Catalog::parameterPermissionsAsked).value_or(std::vector<std::string>{});
    const std::set<std::string> asked(askedList.begin(), askedList.end());
    const auto notices = work.notices(false, host_);
    std::vector<PermissionWork::Notice> unasked;
    // Keeps the notices the caller has not yet put to the user. With notices A and B and only A
    // listed as asked, B remains and the scan is refused; with both listed, the scan goes ahead
    // and the note tells of the missing access.
    std::ranges::copy_if(notices, std::back_inserter(unasked),
                         [&](const auto& notice) { return !asked.contains(notice.name); });
    if (!unasked.empty()) {
        auto text = PermissionWork::askForAccessText(unasked, work.parts(), id_, host_);
        return CapabilityResult::failure(CapabilityFailure::permissionRequired(std::move(unasked), std::move(text)));
    }
    std::optional<std::string> note;
    if (!notices.empty()) {
        note = PermissionWork::noAccessSentence(notices, work.parts()) + std::string(alreadyAskedNote);
    }

    // A port failure is passed on unchanged, before anything has been recorded.
    auto scanned = port_->scan(request->categories, request->items, request->filters, progress);
    if (!scanned) {
        return CapabilityResult::failure(std::move(scanned.error()));
    }
    const auto& scan = *scanned;
    auto confirmation = scanConfirmationBlock(scan, *port_, host_);
    // Read once, so the ledger, the answer text and the document all carry the same time.
    const auto now = now_();
    if (ledger_) {
        ledger_->record(scan, now);
    }
    if (offerHistory_) {
        offerHistory_->record(scan.scanned, scan.filters);
    }
    // Stamps the step with the run identifier before the document is built from it. The scan
    // identifier is the key under which a later finish finds this step.
    if (runLedger_) {
        *step = runLedger_->record(scan.scanID, *step, ResultSchemaMapper::module(scan.scanned));
    }

    ScanAnswerContext context;
    context.note = note;
    // Copied out here because the confirmation is moved into the document further down; reading it
    // after that move would give unspecified contents.
    if (confirmation) {
        context.selectionVersion = confirmation->selectionVersion;
        context.openApps = confirmation->openApps.value_or(std::vector<std::string>{});
    }
    // A pointer to the host profile's own facts, null when it has none; the context does not own
    // them.
    context.facts = host_.scanFacts() ? &*host_.scanFacts() : nullptr;
    context.stepGiven = stepGiven;
    auto outline = scanAnswerText(scan, now, host_, context);
    auto summary = scanSummaryLine(scan, host_.sizes());

    const auto document = scanDocument(scan, now, notices, std::move(confirmation), *step);
    auto output = makeCleanupToolOutput(scan, std::move(summary), std::move(outline), ResultSchemaV2::json(document));
    if (!output) {
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

} // namespace CapabilityFront
