/*
 * Translates the cleanup tree's scans, selections and clean results into the result schema's
 * types. The functions keep no state between calls and read everything from their arguments.
 * confirmation is the widest path: it lists ticked rows, then asks confirmationFilter,
 * selectsLocalModels, uninstalledApps and updatedApps for the optional details, while clean uses
 * module and reasons in the same way. An empty optional means the detail does not apply or cannot
 * be stated exactly, so the helpers return nothing instead of a partial answer.
 */
#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>

#include <algorithm>
#include <map>
#include <utility>

namespace CapabilityFront::ResultSchemaMapper {

namespace R = AgentAbilitiesCore::ResultSchemaV2;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::UninstallerFilters;
using Mark = CleanupTreeNode::Mark;
using Platform::Foundation::rawValue;

namespace {

// A mixed node counts as ticked, since part of what lies under it is selected.
bool isTicked(const CleanupTreeNode& node) {
    return node.mark != Mark::deselected;
}

R::Selection selection(Mark mark) {
    switch (mark) {
    case Mark::selected:
        return R::Selection::selected;
    case Mark::mixed:
        return R::Selection::mixed;
    case Mark::deselected:
        break;
    }
    return R::Selection::deselected;
}

/// Calls `visit` with each ticked row of the scan, in order.
template <typename Visit> void forTickedRows(const CleanupTreeScan& scan, Visit&& visit) {
    // Looks only at the rows' own marks, not at the mark of the category above them.
    for (const auto& category : scan.categories) {
        for (const auto& row : category.children) {
            if (isTicked(row)) {
                visit(row);
            }
        }
    }
}

/// The first row whose title is `title`.
const CleanupTreeNode* rowTitled(const CleanupTreeScan& scan, const std::string& title) {
    for (const auto& category : scan.categories) {
        for (const auto& row : category.children) {
            if (row.title == title) {
                return &row;
            }
        }
    }
    return nullptr;
}

// The values fill the schema row by position, so their order must follow its fields.
R::ConfirmationRow confirmationRow(const CleanupTreeNode& node, std::ptrdiff_t indent) {
    return {node.id, node.title, indent, selection(node.mark), node.size, node.selectedSize, node.canBeSelected};
}

/// Every entry group's title with the first row of that title, for the app lists.
template <typename Make>
auto appsOfEntries(const CleanupTreeScan& scan, const std::vector<CleanupTreeSelection::Entry>& entries, Make&& make)
    -> std::optional<std::vector<decltype(make(std::string(), nullptr))>> {
    // The element type is whatever make returns, which lets the uninstall and update lists share
    // this walk.
    std::vector<decltype(make(std::string(), nullptr))> apps;
    for (const auto& entry : entries) {
        for (const auto& group : entry.groups) {
            const auto* row = rowTitled(scan, group.title);
            // A title with no row in the scan, or a row without app facts, still yields an entry,
            // with null facts. The pointer refers into the scan, so make should copy what it needs
            // and not keep it.
            apps.push_back(make(group.title, row && row->app ? &*row->app : nullptr));
        }
    }
    // No groups at all gives no list, not an empty one.
    if (apps.empty()) {
        return std::nullopt;
    }
    return apps;
}

} // namespace

// Several icon keys can lead to one group: the three kinds of trash all give trashBins. The match
// is exact, and an unknown key gives no value, which callers must handle.
std::optional<CleanupTreeGroup> junkGroup(std::string_view iconKey) {
    using G = CleanupTreeGroup;
    static const std::map<std::string_view, G, std::less<>> table{
        {"user_cache_files", G::userCaches},
        {"system_cache_files", G::systemCaches},
        {"user_log_files", G::userLogs},
        {"system_log_files", G::systemLogs},
        {"language_files", G::languageFiles},
        {"universal_binaries", G::universalBinaries},
        {"xcode_junk", G::xcodeJunk},
        {"ios_backups", G::iosBackups},
        {"document_versions", G::documentVersions},
        {"broken_login_items", G::brokenLoginItems},
        {"broken_preferences", G::brokenPreferences},
        {"deleted_users", G::deletedUsers},
        {"mail_attachment_files", G::mailAttachments},
        {"trash", G::trashBins},
        {"mounted_trash", G::trashBins},
        {"mail_trash", G::trashBins},
        {"ai_junk_files", G::aiJunkFiles},
        {"local_models", G::localModels},
    };
    const auto found = table.find(iconKey);
    return found == table.end() ? std::nullopt : std::optional<G>(found->second);
}

// Copies a node and, by recursion, everything listed under it.
R::TreeNode treeNode(const CleanupTreeNode& node) {
    R::TreeNode mapped;
    mapped.nodeID = node.id;
    mapped.title = node.title;
    mapped.description = node.summary;
    mapped.level = node.level == CleanupTreeNode::Level::category ? R::NodeLevel::category : R::NodeLevel::row;
    mapped.selection = selection(node.mark);
    mapped.sizeBytes = node.size;
    mapped.selectedSizeBytes = node.selectedSize;
    mapped.itemCount = static_cast<std::ptrdiff_t>(node.itemCount);
    mapped.hasChildren = node.hasChildren;
    mapped.canBeSelected = node.canBeSelected;
    // Children are set only when some are listed. hasChildren is copied separately, so a node can
    // say it has children without carrying them.
    if (!node.children.empty()) {
        std::vector<R::TreeNode> children;
        children.reserve(node.children.size());
        for (const auto& child : node.children) {
            children.push_back(treeNode(child));
        }
        mapped.children = std::move(children);
    }
    // Stands for the children that are not listed one by one, with their count, total size and
    // selected size.
    if (node.more) {
        mapped.more = R::Rest{static_cast<std::ptrdiff_t>(node.more->count), node.more->size, node.more->selectedSize};
    }
    mapped.iconKey = node.iconKey;
    mapped.bundleID = node.bundleID;
    mapped.path = node.path;
    mapped.app = node.app;
    mapped.appInstalled = node.appInstalled;
    return mapped;
}

// Names the one module that all categories share. System junk with trash bins gives junkCleanup;
// system junk with duplicates spans two modules and gives no value.
std::optional<R::Module> module(std::span<const CleanupTreeCategory> categories) {
    const auto of = [](CleanupTreeCategory category) {
        using C = CleanupTreeCategory;
        switch (category) {
        case C::systemJunk:
        case C::aiClutter:
        case C::mailAttachments:
        case C::trashBins:
            return R::Module::junkCleanup;
        case C::appLeftovers:
        case C::installers:
        case C::apps32Bit:
        case C::uninstaller:
        case C::appUpdates:
            return R::Module::applications;
        case C::duplicates:
        case C::largeOldFiles:
        case C::downloads:
        case C::similarImages:
            return R::Module::heapView;
        case C::purgeableSpace:
            return R::Module::performance;
        case C::spanView:
            break;
        }
        return R::Module::spanView;
    };
    // Has to come first, because front() on an empty span is undefined.
    if (categories.empty()) {
        return std::nullopt;
    }
    const auto first = of(categories.front());
    if (!std::ranges::all_of(categories, [&](CleanupTreeCategory category) { return of(category) == first; })) {
        return std::nullopt;
    }
    return first;
}

std::optional<R::AppFilters> appFilters(const UninstallerFilters& filters, bool namedApps) {
    // With no other filter, the result says at most that apps were named. Once any filter is set,
    // namedApps is not reported.
    if (filters == UninstallerFilters::none) {
        if (!namedApps) {
            return std::nullopt;
        }
        return R::AppFilters{.namedApps = true};
    }
    // Only filters in use are filled in; the rest keep their defaults, so a flag is never written
    // as an explicit false.
    R::AppFilters mapped;
    if (filters.unusedForMonths) {
        mapped.unusedForMonths = static_cast<std::ptrdiff_t>(*filters.unusedForMonths);
    }
    if (filters.suspicious) {
        mapped.suspicious = true;
    }
    if (filters.store) {
        mapped.store = std::string(rawValue(*filters.store));
    }
    if (filters.vendor) {
        mapped.vendor = std::string(rawValue(*filters.vendor));
    }
    if (filters.plugins) {
        mapped.plugins = true;
    }
    if (filters.largest) {
        mapped.largest = static_cast<std::ptrdiff_t>(*filters.largest);
    }
    return mapped;
}

// Describes a junk selection as groups and, where possible, apps. The description must match the
// selection exactly, so each check below gives up when it would not.
std::optional<R::ConfirmationFilter> confirmationFilter(const CleanupTreeScan& scan) {
    if (scan.filters.groups.empty() || !AgentAbilitiesCore::CleanupTreeCategories::isJunkCleanup(scan.scanned)) {
        return std::nullopt;
    }
    std::vector<const CleanupTreeNode*> ticked;
    // Keeps pointers into the scan, which stays alive and unchanged for the whole call.
    forTickedRows(scan, [&ticked](const CleanupTreeNode& row) { ticked.push_back(&row); });
    if (ticked.empty()) {
        return std::nullopt;
    }
    std::int64_t selected = 0;
    for (const auto* row : ticked) {
        selected += row->selectedSize;
    }
    // The ticked rows must account for everything selected. Rows of 300 and 200 bytes pass against
    // a scan total of 500; against 600, something is selected outside these rows and no filter is
    // given.
    if (selected != scan.selectedSize()) {
        return std::nullopt;
    }
    R::ConfirmationFilter filter;
    for (const auto* row : ticked) {
        const auto group = row->iconKey ? junkGroup(*row->iconKey) : std::nullopt;
        // One row that belongs to no known group drops the whole filter, since the remaining
        // groups would describe less than is selected.
        if (!group) {
            return std::nullopt;
        }
        const std::string raw(rawValue(*group));
        // Different rows can share a group, such as the main trash and the mail trash, so each
        // group is named once.
        if (std::ranges::find(filter.groups, raw) == filter.groups.end()) {
            filter.groups.push_back(raw);
        }
    }
    std::vector<std::string> titles;
    for (const auto* row : ticked) {
        for (const auto& child : row->children) {
            // An app can have ticked items under several rows; its title is kept once, in order of
            // first appearance.
            if (isTicked(child) && std::ranges::find(titles, child.title) == titles.end()) {
                titles.push_back(child.title);
            }
        }
    }
    static const std::vector<std::string> noApps;
    // Without app results the list is empty, so a single ticked title makes allFound false. With
    // no ticked titles at all, allFound is true.
    const auto& found = scan.apps ? scan.apps->found : noApps;
    const bool allFound = std::ranges::all_of(
        titles, [&found](const std::string& title) { return std::ranges::find(found, title) != found.end(); });
    // Selected items among the unlisted rest have no titles here, so a list of apps would be
    // incomplete.
    const bool restSelected = std::ranges::any_of(
        ticked, [](const CleanupTreeNode* row) { return row->more && row->more->selectedSize != 0; });
    // If either check fails, the filter still goes out with its groups, only without apps.
    if (allFound && !restSelected) {
        filter.apps = std::move(titles);
    }
    return filter;
}

bool selectsLocalModels(const CleanupTreeScan& scan) {
    bool selects = false;
    forTickedRows(scan, [&selects](const CleanupTreeNode& row) {
        // A row without an icon key, or with an unknown one, does not count.
        selects = selects || (row.iconKey && junkGroup(*row.iconKey) == CleanupTreeGroup::localModels);
    });
    return selects;
}

std::optional<std::vector<R::UninstalledApp>> uninstalledApps(const CleanupTreeScan& scan,
                                                              const std::vector<CleanupTreeSelection::Entry>& entries) {
    // Applies only to a scan of exactly the uninstaller category whose action is uninstall. A
    // reset leaves the apps in place, so it reports none.
    if (!std::ranges::equal(scan.scanned, AgentAbilitiesCore::CleanupTreeCategories::uninstallerOnly()) ||
        scan.filters.namedAppsAction != NamedAppsAction::uninstall) {
        return std::nullopt;
    }
    return appsOfEntries(scan, entries, [](const std::string& name, const R::AppFacts* facts) {
        // The version is left out when the scan has no facts for the app; the name comes from the
        // selection and is there in any case.
        return R::UninstalledApp{name, facts ? facts->version : std::nullopt};
    });
}

std::optional<std::vector<R::UpdatedApp>> updatedApps(const CleanupTreeScan& scan,
                                                      const std::vector<CleanupTreeSelection::Entry>& entries) {
    // Like uninstalledApps, but for a scan of only app updates; each entry pairs the installed
    // version with the one it updates to.
    if (!std::ranges::equal(scan.scanned, AgentAbilitiesCore::CleanupTreeCategories::appUpdatesOnly())) {
        return std::nullopt;
    }
    return appsOfEntries(scan, entries, [](const std::string& name, const R::AppFacts* facts) {
        return R::UpdatedApp{name, facts ? facts->version : std::nullopt, facts ? facts->updateVersion : std::nullopt};
    });
}

R::ConfirmationBlock confirmation(const CleanupTreeScan& scan, const std::string& selectionVersion,
                                  const std::vector<std::string>& openApps,
                                  const std::optional<CleanupTreeSelection>& selection) {
    R::ConfirmationBlock block;
    block.scanID = scan.scanID;
    block.selectionVersion = selectionVersion;
    block.totalSelectedBytes = scan.selectedSize();
    for (const auto& category : scan.categories) {
        // A deselected category is skipped together with its rows, so a row always follows its
        // category's heading. Mixed ones stay in.
        if (!isTicked(category)) {
            continue;
        }
        // Indent 0 marks a category and 1 a row below it; deeper levels are not listed.
        block.rows.push_back(confirmationRow(category, 0));
        for (const auto& row : category.children) {
            if (isTicked(row)) {
                block.rows.push_back(confirmationRow(row, 1));
            }
        }
    }
    block.filter = confirmationFilter(scan);
    // This and the following fields are set only when they have something to say; otherwise they
    // keep their defaults.
    if (selectsLocalModels(scan)) {
        block.localModels = true;
    }
    if (!openApps.empty()) {
        block.openApps = openApps;
    }
    // The app lists need the selection's entries, so without a selection neither is tried.
    if (selection) {
        block.uninstalledApps = uninstalledApps(scan, selection->entries);
        block.updatedApps = updatedApps(scan, selection->entries);
    }
    if (scan.removal == CleanupRemoval::trash) {
        block.movesToTrash = true;
    }
    return block;
}

// Merges reasons of the same kind into one, with kinds and names in order of first appearance. Two
// reasons of one kind naming A, B and then B, C become a single reason with A, B, C.
std::optional<std::vector<R::Clean::Reason>> reasons(const std::vector<CleanupFailureReason>& reasons) {
    using Kind = R::Clean::Reason::Kind;
    // The result kinds stand in the reasons' declaration order.
    static constexpr std::array kinds{Kind::appsOpen, Kind::helperNotAllowed, Kind::noPermission,
                                      Kind::disksNotConnected, Kind::unknown};
    // Catches a reason added or removed on one side only. It compares counts, not order, so
    // reordering the variant's alternatives would still compile and mislabel reasons.
    static_assert(kinds.size() == std::variant_size_v<CleanupFailureReason::Value>);
    std::vector<std::pair<Kind, std::vector<std::string>>> grouped;
    for (const auto& reason : reasons) {
        const auto kind = kinds[reason.value().index()];
        auto entry = std::ranges::find(grouped, kind, &std::pair<Kind, std::vector<std::string>>::first);
        if (entry == grouped.end()) {
            grouped.emplace_back(kind, std::vector<std::string>{});
            // Adding an element can move the vector's storage and invalidate the earlier iterator,
            // so it is taken again.
            entry = std::prev(grouped.end());
        }
        // Kinds without names give null here and keep an empty list.
        if (const auto* names = reason.names()) {
            for (const auto& name : *names) {
                if (std::ranges::find(entry->second, name) == entry->second.end()) {
                    entry->second.push_back(name);
                }
            }
        }
    }
    if (grouped.empty()) {
        return std::nullopt;
    }
    std::vector<R::Clean::Reason> mapped;
    mapped.reserve(grouped.size());
    for (auto& [kind, names] : grouped) {
        // Moves the names out, which is fine because grouped is not used again.
        mapped.emplace_back(kind, std::move(names));
    }
    return mapped;
}

R::Clean clean(const CleanupTreeCleanResult& result, const std::optional<R::Scan::Step>& step) {
    std::vector<R::Clean::Outcome> outcomes;
    outcomes.reserve(result.outcomes.size());
    for (const auto& outcome : result.outcomes) {
        // The lambda turns one status enumeration into the other; failed leaves the switch and
        // takes the return below it, as would any value not handled there.
        const auto status = [&] {
            using S = CleanupTreeCleanResult::Outcome::Status;
            switch (outcome.status) {
            case S::succeeded:
                return R::Clean::Outcome::Status::succeeded;
            case S::partial:
                return R::Clean::Outcome::Status::partial;
            case S::failed:
                break;
            }
            return R::Clean::Outcome::Status::failed;
        }();
        outcomes.push_back(R::Clean::Outcome{outcome.title, status, outcome.freed, outcome.notRemovedCount,
                                             outcome.notRemovedSize, std::nullopt});
    }
    // Reasons explain items that failed in a run that went to its end. After a stop, or with no
    // failed nodes, they are withheld even if the result carries some.
    const bool reportsReasons = !result.failedNodeIDs.empty() && !result.wasStopped;
    return R::Clean(result.scanID, result.freed, result.wasStopped, std::move(outcomes), result.failedNodeIDs,
                    module(result.scanned), result.done, step, reportsReasons ? reasons(result.reasons) : std::nullopt);
}

} // namespace CapabilityFront::ResultSchemaMapper
