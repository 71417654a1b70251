/*
 * Answers a clean-up call either with the current selection or with the result of a clean.
 * `handle()` checks the scan ID, Full Disk Access and the host's confirmation mode, then `clean()`
 * branches on the selection version: without one, or when the port reports a changed selection, it
 * goes to `selectionAnswer()`, otherwise to the port and on to `cleaned()`. `cleaned()` records
 * the run's outcome before it builds the texts and the result document. The ledger, disk-space
 * port and offer history are optional and checked before use.
 */
#include <CapabilityFront/Cleanup/CleanUpHandler.hpp>

#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/CleanupScanSummary.hpp>
#include <CapabilityFront/Cleanup/CleanupSummaries.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>
#include <CapabilityFront/Cleanup/PermissionWork.hpp>
#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>
#include <CapabilityFront/Cleanup/SkillHostScanAnswer.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <algorithm>
#include <set>
#include <vector>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;
namespace Categories = CleanupTreeCategories;
using Outcome = ResultSchemaV2::Run::Outcome;
using Status = CleanupTreeCleanResult::Outcome::Status;
using Platform::Foundation::Date;

namespace {

// Starts with a space because it is appended straight to the no-access sentence.
constexpr std::string_view alreadyAskedNote =
    " Say so in one short sentence with the result; the user was already asked about it.";
/// Named in the reasons when the profile names no app for Full Disk Access.
constexpr std::string_view defaultAccessApp = "Sparrowick";

/// The follow-up step of the whole junk cleanup the history's next offer stands for.
int followUpStep(std::optional<CleanOfferHistory::Cleanup> next) {
    // Uses the enum's position as the step: leftovers and installers 0, duplicates 1, unused apps
    // 2. No remaining offer gives 3, so reordering the enum changes the steps.
    return next ? static_cast<int>(*next) : static_cast<int>(CleanOfferHistory::allCleanups.size());
}

// The separator depends on the text so far, not on the index: "a" and "b" give two lines, but an
// empty first line leaves no blank line behind.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) {
            text.push_back('\n');
        }
        text.append(line);
    }
    return text;
}

} // namespace

CleanUpHandler::CleanUpHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                               std::shared_ptr<RunLedger> runLedger, std::shared_ptr<DiskSpacePort> diskSpace,
                               Clock now, std::shared_ptr<CleanOfferHistory> offerHistory)
    : id_(CapabilityID::cleanUp), port_(std::move(port)), host_(std::move(host)), runLedger_(std::move(runLedger)),
      diskSpace_(std::move(diskSpace)), now_(std::move(now)), offerHistory_(std::move(offerHistory)) {}

// Compares the whole category list, so a scan that mixes app updates with other categories is
// plain. An uninstaller scan is a reset only when its named-apps action says so.
CleanUpHandler::CleanKind CleanUpHandler::cleanKind(const std::optional<CleanupTreeScan>& scan) {
    if (!scan) {
        return CleanKind::plain;
    }
    if (std::ranges::equal(scan->scanned, Categories::appUpdatesOnly())) {
        return CleanKind::appUpdates;
    }
    if (std::ranges::equal(scan->scanned, Categories::uninstallerOnly()) &&
        scan->filters.namedAppsAction == NamedAppsAction::reset) {
        return CleanKind::appReset;
    }
    return CleanKind::plain;
}

// A result with no outcomes, no failed nodes and no stop counts as cleaned, since `all_of` holds
// for an empty list. A stopped clean is partly done if it freed bytes, has an outcome other than
// failed or has a done count above zero; otherwise it failed.
Outcome CleanUpHandler::runOutcome(const CleanupTreeCleanResult& result) {
    if (result.failedNodeIDs.empty() && !result.wasStopped &&
        std::ranges::all_of(result.outcomes, [](const auto& outcome) { return outcome.status == Status::succeeded; })) {
        return Outcome::cleaned;
    }
    if (result.freed > 0 ||
        std::ranges::any_of(result.outcomes, [](const auto& outcome) { return outcome.status != Status::failed; }) ||
        (result.done && result.done->count > 0)) {
        return Outcome::partly;
    }
    return Outcome::failed;
}

CapabilityResult CleanUpHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                        const Progress& progress) const {
    const auto scanID = arguments.string(Catalog::parameterScanID);
    if (!scanID) {
        return CapabilityResult::failure(CapabilityFailure::invalidInput("scan_id", "required"));
    }
    std::optional<std::string> note;
    const auto& access = host_.fullDiskAccess();
    // Applies only when the profile has an access entry and access is not granted. If the scan
    // cannot be read, the gate is skipped and `clean()` deals with the scan ID.
    if (access && !access->granted()) {
        if (const auto tree = port_->scan(*scanID)) {
            const PermissionWork work(tree->scanned, tree->filters, true);
            const auto askedList =
                arguments.strings(Catalog::parameterPermissionsAsked).value_or(std::vector<std::string>{});
            const std::set<std::string> asked(askedList.begin(), askedList.end());
            const auto notices = work.notices(true, host_);
            std::vector<PermissionWork::Notice> fresh;
            // With notices A and B and only A in the asked list, the call fails naming B alone.
            // Once both are listed, the clean goes ahead and carries a note instead, so the caller
            // must send back the names already asked.
            std::ranges::copy_if(notices, std::back_inserter(fresh),
                                 [&](const auto& notice) { return !asked.contains(notice.name); });
            if (!fresh.empty()) {
                auto text = PermissionWork::askForAccessText(fresh, work.parts(), id_, host_);
                return CapabilityResult::failure(
                    CapabilityFailure::permissionRequired(std::move(fresh), std::move(text)));
            }
            if (!notices.empty()) {
                note = PermissionWork::noAccessSentence(notices, work.parts()) + std::string(alreadyAskedNote);
            }
        }
    }
    // Any other confirmation mode ends here, before a selection is shown or anything is cleaned.
    if (!host_.confirmation().isHostAsks()) {
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }

    auto answer = clean(*scanID, arguments.string(Catalog::parameterSelectionVersion), progress);
    // The note goes only onto a cleanup output. An answer without a payload, or with another kind
    // of payload, is returned unchanged.
    if (!note || answer.payload() == nullptr) {
        return answer;
    }
    const auto* cleanup = std::get_if<CleanupToolOutput>(&answer.payload()->value());
    if (cleanup == nullptr) {
        return answer;
    }
    // Works on a copy because the payload is read through a const pointer. Without an outline, the
    // summary becomes the first line so that the note does not replace it.
    auto output = *cleanup;
    output.outline = output.outline.value_or(output.summary) + "\n" + *note;
    return CapabilityResult::success(CapabilityPayload(std::move(output)));
}

CapabilityResult CleanUpHandler::clean(const std::string& scanID, const std::optional<std::string>& selectionVersion,
                                       const Progress& progress) const {
    if (!selectionVersion) {
        // Asked first only to learn that the scan is there; what the answer shows is read afresh below.
        if (auto selection = port_->selection(scanID); !selection) {
            return CapabilityResult::failure(std::move(selection.error()));
        }
        return selectionAnswer(scanID);
    }
    // Read before cleaning, so that the kind and the next suggestion rest on the scan as it stood
    // then. A failed read is not an error here: the tree stays empty and the kind is plain.
    std::optional<CleanupTreeScan> tree;
    if (auto stored = port_->scan(scanID)) {
        tree = std::move(*stored);
    }
    const auto kind = cleanKind(tree);
    auto result = port_->clean(scanID, *selectionVersion, progress);
    if (!result) {
        auto failure = std::move(result.error());
        // A changed selection is answered with the current one and its version, and the run ledger
        // is left untouched.
        if (failure == CapabilityFailure::selectionChanged()) {
            return selectionAnswer(scanID);
        }
        const auto code = failure.code();
        // Cancelled, busy and expired scans do not close the run's step; other failures are
        // recorded as failed with zero bytes freed.
        if (runLedger_ && code != CapabilityFailure::cancelled().code() && code != CapabilityFailure::busy().code() &&
            code != CapabilityFailure::scanExpired().code()) {
            runLedger_->finish(scanID, std::nullopt, 0, Outcome::failed);
        }
        return CapabilityResult::failure(std::move(failure));
    }
    return cleaned(scanID, std::move(*result), tree, kind);
}

CapabilityResult CleanUpHandler::cleaned(const std::string& scanID, CleanupTreeCleanResult result,
                                         const std::optional<CleanupTreeScan>& tree, CleanKind kind) const {
    // Taken before `finish()` records the outcome; the same value later selects the step text and
    // goes into the document.
    const auto step = runLedger_ ? runLedger_->step(scanID) : std::nullopt;
    // Must come before the ledger, the outcome and the texts, which all read the freed amount from
    // this result.
    if (kind == CleanKind::appUpdates) {
        result = result.withNothingFreed();
    }
    if (runLedger_) {
        runLedger_->finish(scanID, result.done, result.freed, runOutcome(result));
    }
    const auto& access = host_.fullDiskAccess();
    const auto reasons = reasonsText(result, access ? std::string_view(access->app) : defaultAccessApp);

    std::vector<std::string> lines{kind == CleanKind::appUpdates ? updateSummary(result)
                                                                 : cleanSummary(result, host_.sizes())};
    if (reasons) {
        lines.push_back(*reasons);
    }
    // Only one branch adds lines: a run step wins over the kind, a reset gets its own fact, and
    // only a plain clean gets free space and a next cleanup. App updates outside a run get none.
    if (host_.response().rulesInSkills) {
        if (step) {
            lines.emplace_back(CleanUpTool::Texts::stepFact);
        } else if (kind == CleanKind::appReset) {
            lines.emplace_back(CleanUpTool::Texts::resetFact);
        } else if (kind == CleanKind::plain) {
            if (result.freed > 0 && diskSpace_) {
                if (const auto space = diskSpace_->startupDiskSpace()) {
                    if (auto line = CleanUpTool::Texts::freeSpaceLine(*space); !line.empty()) {
                        lines.push_back(std::move(line));
                    }
                }
            }
            const auto next = offerHistory_ ? offerHistory_->nextOffer() : std::nullopt;
            // A next cleanup is suggested only after a complete success, and the presence of
            // reasons is part of that test. Without a tree the kind falls back to `otherScan` and
            // no size is given.
            if (isCompleteSuccess(result, reasons.has_value())) {
                const auto nextKind = tree ? nextCleanupKind(*tree) : NextCleanupKind::otherScan;
                std::optional<std::string> size;
                if (tree && std::ranges::find(kindsWithSize, nextKind) != kindsWithSize.end()) {
                    size = nextCleanupSizeText(*tree, host_.sizes());
                }
                if (auto line =
                        CleanUpTool::Texts::nextCleanupLine(nextCleanupTextKind(followUpStep(next), nextKind), size);
                    !line.empty()) {
                    lines.push_back(std::move(line));
                }
            }
        }
    }
    // The short summary stands apart from the joined lines, which become the outline.
    auto summary =
        kind == CleanKind::appUpdates ? std::string("Updated.") : "Cleaned " + host_.sizes().text(result.freed) + ".";
    auto document = ResultSchemaV2::json(ResultSchemaMapper::clean(result, step));
    auto output = makeCleanupToolOutput(result, std::move(summary), joinedLines(lines), std::move(document));
    if (!output) {
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

// Returns a failure even when all goes well: the current scan travels inside `selection_changed`.
// The scan is read again here, so the version shown belongs to the selection as it is now.
CapabilityResult CleanUpHandler::selectionAnswer(const std::string& scanID) const {
    auto tree = port_->scan(scanID);
    if (!tree) {
        return CapabilityResult::failure(std::move(tree.error()));
    }
    const auto& scan = *tree;
    auto confirmation = scanConfirmationBlock(scan, *port_, host_);
    const auto now = now_();
    auto summary = scanSummaryLine(scan, host_.sizes());
    std::optional<std::string> outline;
    // The text quotes the selection version, so without a confirmation block there is no outline.
    // This must run before the block is moved into the document below.
    if (confirmation) {
        outline = selectionText(scan, now, confirmation->selectionVersion);
    }
    const auto step = runLedger_ ? runLedger_->step(scan.scanID) : std::nullopt;
    const auto document = scanDocument(scan, now, {}, std::move(confirmation), step);
    auto output = makeCleanupToolOutput(scan, std::move(summary), std::move(outline), ResultSchemaV2::json(document));
    if (!output) {
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return CapabilityResult::failure(CapabilityFailure::selectionChanged(std::move(*output)));
}

std::string CleanUpHandler::selectionText(const CleanupTreeScan& scan, Date now,
                                          const std::string& selectionVersion) const {
    const auto rule = CleanUpTool::Texts::selectionChangedRule(scan.scanID, selectionVersion);
    // The lead and the rule with the scan ID and version are in every rendering; only the rows in
    // between shrink to fit the budget.
    const auto text = [&](const CleanupTreeScan& shown) {
        auto outline = modelSummary(shown, host_.sizes(), now, host_.toolNames(), std::nullopt, nullptr, false, false);
        std::string text(CleanUpTool::Texts::selectionChangedLead);
        text.append("\n").append(outline).append("\n\n").append(rule);
        return text;
    };
    const auto budget = host_.textBudget();
    if (!budget) {
        return text(scan);
    }
    // The failure code is put in front of the text, so its length is taken off the budget first.
    const auto prefix = CapabilityResponse::codePrefix(CapabilityFailure::selectionChangedCode).size();
    // A budget below the prefix leaves no room: the text without rows goes out regardless.
    const auto room = *budget > prefix ? *budget - prefix : 0;
    CleanupTreeScan shown = scan;
    // Cuts each category from the untouched `scan`, not from `shown`, so a call with more rows
    // after one with fewer still gets them back.
    const auto render = [&](std::size_t rows) {
        for (std::size_t index = 0; index < scan.categories.size(); ++index) {
            shown.categories[index] = limitedToRows(scan.categories[index], rows);
        }
        return text(shown);
    };
    // Caps the row count at one per 16 units of room and at the largest category: room 160 with 30
    // children gives 10, room 4000 gives 30, and no room gives 0.
    return textWithinBudget(room, std::min(room / 16, largestCategoryChildCount(scan)), render);
}

} // namespace CapabilityFront
