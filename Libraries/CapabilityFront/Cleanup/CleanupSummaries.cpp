/*
 * Turns the result of a clean into report text and picks the cleanup to offer next. The two
 * summaries walk the outcomes in their given order, and reasonsText does the same for the failure
 * reasons. The offer takes separate steps: nextCleanupKind sorts the cleaned scan into a kind,
 * nextCleanupTextKind maps that kind and a step to an offer, and nextCleanupSizeText supplies a
 * size. The functions keep no state between calls, so the caller has to carry the step.
 */
#include <CapabilityFront/Cleanup/CleanupSummaries.hpp>

#include <CapabilityFront/Cleanup/CleanupTexts.hpp>
#include <CapabilityFront/SaturatingSum.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <algorithm>
#include <set>

namespace CapabilityFront {

using AgentAbilitiesCore::CleanUpTool;
using AgentAbilitiesCore::CleanupTreeCategory;
using Offer = CleanUpTool::AfterCleanOffer;
using Status = CleanupTreeCleanResult::Outcome::Status;
namespace Categories = AgentAbilitiesCore::CleanupTreeCategories;

namespace {

constexpr std::string_view bullet = "  \u2022 ";

// The noun follows the count: 1 gives "1 item not removed" and 3 gives "3 items not removed", with
// the size in brackets.
std::string notRemovedPhrase(const CleanupTreeCleanResult::Outcome& outcome,
                             const AgentAbilitiesCore::SizeFormat& format) {
    return countText(outcome.notRemovedCount, "item") + " not removed (" + format.text(outcome.notRemovedSize) + ")";
}

std::string quotedList(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        // Testing the joined text is enough to find the first name, since quotedName adds two
        // quotes even to an empty name. An empty list gives an empty string.
        if (!joined.empty()) {
            joined.append(", ");
        }
        joined.append(quotedName(name));
    }
    return joined;
}

// Order and repeats count here, unlike in sameSet.
bool exactly(const std::vector<CleanupTreeCategory>& scanned, std::span<const CleanupTreeCategory> list) {
    return std::ranges::equal(scanned, list);
}

// Order and repeats are ignored: {a, b, a} matches {b, a}. Use it where a scan may list its
// categories in any order.
bool sameSet(const std::vector<CleanupTreeCategory>& scanned, std::span<const CleanupTreeCategory> list) {
    return std::set(scanned.begin(), scanned.end()) == std::set(list.begin(), list.end());
}

bool groupsExactly(const CleanupTreeFilters& filters, CleanupTreeGroup group) {
    // The size test comes first because front() on an empty vector is undefined.
    return filters.groups.size() == 1 && filters.groups.front() == group;
}

bool scannedExactly(const std::vector<CleanupTreeCategory>& scanned, CleanupTreeCategory category) {
    return scanned.size() == 1 && scanned.front() == category;
}

} // namespace

bool hasTickedItems(const CleanupTreeScan& scan) {
    // Looks at the top categories alone and relies on their marks and counts to reflect what lies
    // below. A mixed mark counts as ticked; a ticked category with no items does not.
    return std::ranges::any_of(scan.categories, [](const CleanupTreeNode& category) {
        return category.mark != CleanupTreeNode::Mark::deselected && category.itemCount > 0;
    });
}

std::string cleanSummary(const CleanupTreeCleanResult& result, const AgentAbilitiesCore::SizeFormat& format) {
    std::string text = "Cleaned " + format.text(result.freed) + " (scan " + result.scanID + ").";
    if (result.wasStopped) {
        text.append("\nThe clean was stopped before it finished.");
    }
    // Collected over all outcomes so that the closing hint appears once, however many of them left
    // items behind.
    bool anyLeft = false;
    for (const auto& outcome : result.outcomes) {
        text.append("\n").append(bullet).append(outcome.title).append(titleSeparator);
        switch (outcome.status) {
        case Status::succeeded:
            text.append("freed ").append(format.text(outcome.freed));
            break;
        case Status::partial:
            text.append("freed ")
                .append(format.text(outcome.freed))
                .append(", ")
                .append(notRemovedPhrase(outcome, format));
            break;
        case Status::failed:
            // The failed case does not read the freed size; the status alone decides the wording.
            text.append("nothing freed, ").append(notRemovedPhrase(outcome, format));
            break;
        }
        // The count is tested whatever the status, so a succeeded outcome that still reports items
        // left also brings the hint, though its bullet does not mention them.
        anyLeft = anyLeft || outcome.notRemovedCount > 0;
    }
    if (anyLeft) {
        text.append("\nItems not removed may be in use, protected, or need Full Disk Access.");
    }
    return text;
}

std::string updateSummary(const CleanupTreeCleanResult& result) {
    std::string text = "Updated (scan " + result.scanID + ").";
    if (result.wasStopped) {
        text.append("\nThe update was stopped before it finished.");
    }
    for (const auto& outcome : result.outcomes) {
        text.append("\n").append(bullet).append(outcome.title).append(titleSeparator);
        switch (outcome.status) {
        case Status::succeeded:
            text.append("updated");
            break;
        case Status::partial:
            // Here the count stands for apps, not items: 2 gives "2 apps not updated".
            text.append(countText(outcome.notRemovedCount, "app")).append(" not updated");
            break;
        case Status::failed:
            text.append("not updated");
            break;
        }
    }
    return text;
}

std::optional<std::string> reasonsText(const CleanupTreeCleanResult& result, std::string_view fullDiskAccessApp) {
    if (result.failedNodeIDs.empty() || result.reasons.empty() || result.wasStopped) {
        return std::nullopt;
    }
    std::string text(CleanUpTool::Texts::reasonsLead);
    for (const auto& reason : result.reasons) {
        text.append("\n").append(bullet);
        // The branch is chosen at compile time for each alternative of the variant. The last else
        // takes whatever is not named above it, so a new reason type would compile and read as
        // unknown until it gets its own branch.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, CleanupFailureReason::AppsOpen>) {
                    text.append(CleanUpTool::Texts::appsOpenReason(quotedList(value.names)));
                } else if constexpr (std::is_same_v<T, CleanupFailureReason::DisksNotConnected>) {
                    text.append(CleanUpTool::Texts::disksNotConnectedReason(quotedList(value.names)));
                } else if constexpr (std::is_same_v<T, CleanupFailureReason::HelperNotAllowed>) {
                    text.append(CleanUpTool::Texts::helperNotAllowedReason(AgentAbilitiesCore::ToolHost::rSkill));
                } else if constexpr (std::is_same_v<T, CleanupFailureReason::NoPermission>) {
                    text.append(CleanUpTool::Texts::noPermissionReason(fullDiskAccessApp));
                } else {
                    text.append(CleanUpTool::Texts::unknownReason);
                }
            },
            reason.value());
    }
    return text;
}

bool isCompleteSuccess(const CleanupTreeCleanResult& result, bool stopped) {
    // Either stop flag is enough: the caller's own or the one recorded in the result.
    if (stopped || result.wasStopped || !result.failedNodeIDs.empty()) {
        return false;
    }
    // With no outcomes all_of is true, so an unstopped clean without outcomes or failed nodes
    // counts as complete. A succeeded status is not enough when items were left.
    return std::ranges::all_of(result.outcomes, [](const CleanupTreeCleanResult::Outcome& outcome) {
        return outcome.status == Status::succeeded && outcome.notRemovedCount <= 0;
    });
}

// The order of the tests is part of the rule, since one scan can meet several and the first match
// wins. Narrow cases therefore stand before the wide ones that would swallow them.
NextCleanupKind nextCleanupKind(const CleanupTreeScan& cleaned) {
    using K = NextCleanupKind;
    const auto& scanned = cleaned.scanned;
    const auto& filters = cleaned.filters;
    // Every path in this block returns, so the tests after it see just scans that are not junk
    // cleanups.
    if (Categories::isJunkCleanup(scanned)) {
        // Named apps win over any group filter: a scan for one app that also filters on trash bins
        // is still junkOfNamedApps.
        if (!filters.apps.empty()) {
            return K::junkOfNamedApps;
        }
        if (groupsExactly(filters, CleanupTreeGroup::localModels)) {
            return K::localModelsScan;
        }
        // The same scan can be asked for in two ways, as the single category or as a group filter
        // within a wider scan.
        if (scannedExactly(scanned, CleanupTreeCategory::trashBins) ||
            groupsExactly(filters, CleanupTreeGroup::trashBins)) {
            return K::trashScan;
        }
        if (scannedExactly(scanned, CleanupTreeCategory::mailAttachments) ||
            groupsExactly(filters, CleanupTreeGroup::mailAttachments)) {
            return K::mailAttachmentsScan;
        }
        // Must follow the single-group tests. Trash bins together with local models matches none
        // of them and lands here, as does any other group on its own.
        if (!filters.groups.empty()) {
            return K::junkGroups;
        }
        if (scanned.size() == 1) {
            return K::oneJunkCategory;
        }
        // Two or more categories that do not make up the full junk list fall through to otherScan.
        if (sameSet(scanned, Categories::junkCleanup())) {
            return K::wholeJunk;
        }
        return K::otherScan;
    }
    if (scannedExactly(scanned, CleanupTreeCategory::appLeftovers)) {
        return filters.apps.empty() ? K::allLeftovers : K::leftoversOfNamedApps;
    }
    if (scannedExactly(scanned, CleanupTreeCategory::installers)) {
        return filters.files.empty() ? K::allInstallers : K::namedInstallers;
    }
    if (sameSet(scanned, Categories::applications())) {
        return K::applicationsScan;
    }
    if (exactly(scanned, Categories::duplicatesOnly())) {
        return filters.folder ? K::duplicatesInFolder : K::allDuplicates;
    }
    if (exactly(scanned, Categories::apps32BitOnly())) {
        return K::apps32BitScan;
    }
    // An uninstaller scan with another action for the named apps does not match here and goes on
    // to the remaining tests.
    if (exactly(scanned, Categories::uninstallerOnly()) && filters.namedAppsAction == NamedAppsAction::uninstall) {
        return filters.appFilters.unusedForMonths ? K::unusedAppsScan : K::uninstallerScan;
    }
    if (exactly(scanned, Categories::purgeableSpaceOnly())) {
        return K::purgeableSpaceScan;
    }
    return K::otherScan;
}

// The step matters for wholeJunk alone; the other kinds give the same offer at any step.
Offer nextCleanupTextKind(int step, NextCleanupKind kind) {
    using K = NextCleanupKind;
    switch (kind) {
    case K::junkOfNamedApps:
        return Offer::sameGroupForOtherApps;
    case K::localModelsScan:
        return Offer::junkOfAITools;
    case K::trashScan:
        return Offer::restOfJunkCleanupAfterTrash;
    case K::mailAttachmentsScan:
        return Offer::restOfJunkCleanupAfterMail;
    case K::junkGroups:
        return Offer::restOfCategory;
    case K::oneJunkCategory:
        return Offer::restOfJunkCleanup;
    case K::wholeJunk:
        // Clamping before the cast keeps a negative step from becoming a huge index: -1 reads
        // entry 0, and 7 reads entry 3, the final "nothing".
        return wholeJunkSteps[static_cast<std::size_t>(std::clamp(step, 0, 3))];
    case K::leftoversOfNamedApps:
        return Offer::leftoversOfOtherRemovedApps;
    case K::allLeftovers:
        return Offer::oldInstallers;
    case K::namedInstallers:
        return Offer::otherInstallers;
    case K::allInstallers:
        return Offer::leftoversOfRemovedApps;
    case K::applicationsScan:
        return Offer::duplicates;
    case K::duplicatesInFolder:
        return Offer::duplicatesInOtherFolders;
    case K::allDuplicates:
    case K::purgeableSpaceScan:
        return Offer::allOfJunkCleanup;
    case K::apps32BitScan:
        return Offer::unusedApps;
    case K::unusedAppsScan:
    case K::uninstallerScan:
        return Offer::leftoversOfAppsAlreadyRemoved;
    case K::otherScan:
        // The kinds are spelled out without a default case, so a compiler can warn when a new one
        // is not handled.
        break;
    }
    return Offer::nothing;
}

std::optional<std::string> nextCleanupSizeText(const CleanupTreeScan& cleaned,
                                               const AgentAbilitiesCore::SizeFormat& format) {
    if (!cleaned.apps) {
        return std::nullopt;
    }
    std::int64_t sum = 0;
    bool any = false;
    for (const auto& other : cleaned.apps->others) {
        // Entries without rows add nothing, even if they carry a size.
        if (other.rowCount > 0) {
            // A plain signed addition would be undefined on overflow.
            sum = saturatingSum(sum, other.size);
            any = true;
        }
    }
    // Rows whose sizes add up to 0 also give no text: one entry with 2 rows and size 0 leaves the
    // sum at 0, so no size is offered.
    if (!any || sum < 1) {
        return std::nullopt;
    }
    return format.text(sum);
}

} // namespace CapabilityFront
