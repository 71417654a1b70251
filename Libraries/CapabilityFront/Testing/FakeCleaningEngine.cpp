/*
 * Plays a cleaning engine in memory. Trees given to addTree are the source that runScan copies
 * from, and each copy is kept as a stored scan with its own set of ticked leaf ids. Ticks exist on
 * leaves alone; marks, sizes and counts of rows, categories and whole scans are tallied from them
 * whenever a node or report is built. Scans, reads, selections, cleans and moves first pass
 * through enter, which logs the call and may hold or fail it by script, and then lock mutex_ for
 * their work. Cleaning and moving delete from the stored tree, and from the source trees too when
 * the configuration remembers removals.
 */
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>

#include <CapabilityFront/Cleanup/CleanupSelectionVersion.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>
#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <algorithm>
#include <utility>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityProgress;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeView;
using Mark = CleanupTreeNode::Mark;
using Level = CleanupTreeNode::Level;
using Platform::Foundation::rawValue;
using Tree = FakeCleaningEngine::Tree;
using Row = FakeCleaningEngine::Row;
using Ticks = std::set<std::string>;

namespace {

// Id of the node that stands for the whole scan. locate does not know it, so a caller asks for the
// top by giving no node id, not by sending this one back.
constexpr std::string_view topID = "top";

// Zero ticked is tested first, so a node without leaves (0 of 0) is deselected, not selected. With
// 3 leaves, 0 ticked gives deselected, 2 gives mixed and 3 gives selected.
Mark markOf(const CleanupLeafTotals& all, const CleanupLeafTotals& ticked) {
    if (ticked.count == 0) {
        return Mark::deselected;
    }
    return ticked.count == all.count ? Mark::selected : Mark::mixed;
}

// Three running sums over the same leaves: all, ticked and recommended. The last two are
// independent, so a leaf may count in both, in one or in neither.
struct Tally {
    CleanupLeafTotals all;
    CleanupLeafTotals ticked;
    CleanupLeafTotals recommended;

    void add(const FakeCleaningEngine::Leaf& leaf, const Ticks& ticks) {
        all.bytes += leaf.size;
        ++all.count;
        if (ticks.contains(leaf.id)) {
            ticked.bytes += leaf.size;
            ++ticked.count;
        }
        if (leaf.recommended) {
            recommended.bytes += leaf.size;
            ++recommended.count;
        }
    }
    void add(const Tally& other) {
        // The pairs hold pointers, so even the copies taken out of the initializer list write to
        // this tally's own fields.
        for (auto [mine, theirs] : {std::pair{&all, &other.all}, std::pair{&ticked, &other.ticked},
                                    std::pair{&recommended, &other.recommended}}) {
            mine->bytes += theirs->bytes;
            mine->count += theirs->count;
        }
    }
};

// Nothing is cached: each tally walks the leaves again, so a changed tick shows at once. The
// category and tree overloads build on this one. A row without leaves gives zeros.
Tally tally(const Row& row, const Ticks& ticks) {
    Tally total;
    for (const auto& leaf : row.leaves) {
        total.add(leaf, ticks);
    }
    return total;
}

Tally tally(const FakeCleaningEngine::Category& category, const Ticks& ticks) {
    Tally total;
    for (const auto& row : category.rows) {
        total.add(tally(row, ticks));
    }
    return total;
}

Tally tally(const Tree& tree, const Ticks& ticks) {
    Tally total;
    for (const auto& category : tree.categories) {
        total.add(tally(category, ticks));
    }
    return total;
}

// Fills what all levels share. size and itemCount cover every leaf below the node, selectedSize
// and selectedItemCount the ticked ones. Children and row facts are left to the callers.
CleanupTreeNode node(std::string id, std::string title, Level level, const Tally& total) {
    CleanupTreeNode rendered;
    rendered.id = std::move(id);
    rendered.title = std::move(title);
    rendered.level = level;
    rendered.mark = markOf(total.all, total.ticked);
    rendered.size = total.all.bytes;
    rendered.selectedSize = total.ticked.bytes;
    rendered.itemCount = total.all.count;
    rendered.selectedItemCount = total.ticked.count;
    return rendered;
}

// A leaf has no title, so its id serves as both, and it is shown at the row level like its parent.
// Its tally holds one leaf, so its mark is never mixed.
CleanupTreeNode leafNode(const FakeCleaningEngine::Leaf& leaf, const Ticks& ticks) {
    Tally total;
    total.add(leaf, ticks);
    return node(leaf.id, leaf.id, Level::row, total);
}

// Renders the row with all its leaves, so a snapshot carries the full depth of the tree and not
// just one level.
CleanupTreeNode rowNode(const Row& row, const Ticks& ticks) {
    auto rendered = node(row.id, row.title, Level::row, tally(row, ticks));
    rendered.hasChildren = !row.leaves.empty();
    for (const auto& leaf : row.leaves) {
        rendered.children.push_back(leafNode(leaf, ticks));
    }
    rendered.iconKey = row.facts.iconKey;
    rendered.bundleID = row.facts.bundleID;
    rendered.app = row.facts.app;
    return rendered;
}

// The category's raw value doubles as its node id. locate compares against the same value, which
// is how a caller can hand the id back to level or select.
CleanupTreeNode categoryNode(const FakeCleaningEngine::Category& category, const Ticks& ticks) {
    auto rendered =
        node(std::string(rawValue(category.category)), category.title, Level::category, tally(category, ticks));
    rendered.hasChildren = !category.rows.empty();
    for (const auto& row : category.rows) {
        rendered.children.push_back(rowNode(row, ticks));
    }
    return rendered;
}

/// Where a node identifier lies: the category, the row and the leaf, as far as they go.
struct Place {
    // Filled from the outside in: a leaf comes with its row and a row with its category. Code that
    // reads a Place therefore tests the innermost pointer first.
    const FakeCleaningEngine::Category* category = nullptr;
    const Row* row = nullptr;
    const FakeCleaningEngine::Leaf* leaf = nullptr;
};

// Goes through the tree in order and returns the first match, so an id used twice resolves to the
// earlier place. The pointers lead into the given tree, so a Place must not be used after rows or
// leaves have been erased from it.
std::optional<Place> locate(const Tree& tree, std::string_view id) {
    for (const auto& category : tree.categories) {
        if (rawValue(category.category) == id) {
            return Place{&category};
        }
        for (const auto& row : category.rows) {
            if (row.id == id) {
                return Place{&category, &row};
            }
            for (const auto& leaf : row.leaves) {
                if (leaf.id == id) {
                    return Place{&category, &row, &leaf};
                }
            }
        }
    }
    return std::nullopt;
}

/// The leaves under a place; `recommendedOnly` keeps those the recommendation ticks.
std::vector<std::string> leavesUnder(const Place& place, bool recommendedOnly = false) {
    std::vector<std::string> leaves;
    const auto take = [&](const FakeCleaningEngine::Leaf& leaf) {
        if (!recommendedOnly || leaf.recommended) {
            leaves.push_back(leaf.id);
        }
    };
    // A leaf yields itself, a row its leaves and a category the leaves of all its rows. The result
    // can be empty for a place that exists, for instance with recommendedOnly and no recommended
    // leaf.
    if (place.leaf) {
        take(*place.leaf);
    } else if (place.row) {
        std::ranges::for_each(place.row->leaves, take);
    } else {
        for (const auto& row : place.category->rows) {
            std::ranges::for_each(row.leaves, take);
        }
    }
    return leaves;
}

// The form for the whole tree, used where no node bounds the work. Leaves come in tree order.
std::vector<std::string> leavesUnder(const Tree& tree, bool recommendedOnly = false) {
    std::vector<std::string> leaves;
    for (const auto& category : tree.categories) {
        auto under = leavesUnder(Place{&category}, recommendedOnly);
        leaves.insert(leaves.end(), under.begin(), under.end());
    }
    return leaves;
}

/// A "group" filter passes the rows whose icon key names its group; other filters pass every row.
bool passes(const Row& row, const std::optional<CleanupTreeFilter>& filter) {
    if (!filter || filter->key != CleanupTreeFilter::Key::group) {
        return true;
    }
    // A row without an icon key, or with one that maps to no group, fails every group filter.
    const auto group = row.facts.iconKey ? ResultSchemaMapper::junkGroup(*row.facts.iconKey) : std::nullopt;
    return group && rawValue(*group) == filter->value;
}

// The group is derived from the icon key on each call and not stored. Without one, a scan narrowed
// by groups drops the row, and narrowing by app names leaves the row's leaves alone.
std::optional<CleanupTreeGroup> groupOf(const Row& row) {
    return row.facts.iconKey ? ResultSchemaMapper::junkGroup(*row.facts.iconKey) : std::nullopt;
}

std::vector<CleanupTreeCategory> categoriesOf(const Tree& tree) {
    std::vector<CleanupTreeCategory> categories;
    for (const auto& category : tree.categories) {
        categories.push_back(category.category);
    }
    return categories;
}

} // namespace

// MARK: - Tree builder

FakeCleaningEngine::TreeBuilder& FakeCleaningEngine::TreeBuilder::category(CleanupTreeCategory category,
                                                                           std::string title) {
    // New parts go to the end, and row and leaf add to whatever came last. Calls therefore follow
    // the shape of the tree: a category, its rows, and each row's leaves right after that row.
    tree_.categories.push_back({category, std::move(title), {}});
    return *this;
}

FakeCleaningEngine::TreeBuilder& FakeCleaningEngine::TreeBuilder::row(std::string id, std::string title) {
    return row(std::move(id), std::move(title), RowFacts{});
}

FakeCleaningEngine::TreeBuilder& FakeCleaningEngine::TreeBuilder::row(std::string id, std::string title,
                                                                      RowFacts facts) {
    // back() on an empty vector is undefined behaviour, so a category has to be added before the
    // first row.
    tree_.categories.back().rows.push_back({std::move(id), std::move(title), std::move(facts), {}});
    return *this;
}

FakeCleaningEngine::TreeBuilder& FakeCleaningEngine::TreeBuilder::leaf(std::string id, std::int64_t size,
                                                                       bool recommended) {
    // Needs a row in the latest category. Right after a new category there is none yet, even if
    // earlier categories have rows.
    tree_.categories.back().rows.back().leaves.push_back({std::move(id), size, recommended});
    return *this;
}

// Scans take these over from the tree, except when a scan is narrowed by app names, which puts its
// own found and not-found lists in their place.
FakeCleaningEngine::TreeBuilder& FakeCleaningEngine::TreeBuilder::apps(CleanupTreeScan::Apps apps) {
    tree_.apps = std::move(apps);
    return *this;
}

// Applies to the tree as a whole: report gives the same removal to every row. storedScans lists a
// tree that has none as permanent.
FakeCleaningEngine::TreeBuilder& FakeCleaningEngine::TreeBuilder::removal(CleanupRemoval removal) {
    tree_.removal = removal;
    return *this;
}

// MARK: - Test controls

void FakeCleaningEngine::addTree(Tree tree) {
    // The order of adding counts: a scan uses the first tree that has one of the wanted
    // categories.
    const std::scoped_lock lock(mutex_);
    trees_.push_back(std::move(tree));
}

// Puts a scan in place without going through enter, so no call is logged and no script is used up.
// The recommended leaves start ticked. The tree does not become a source for new scans.
std::string FakeCleaningEngine::storeScan(Tree tree) {
    const std::scoped_lock lock(mutex_);
    return keep(std::move(tree), CleanupTreeFilters::none(), false);
}

// Marks the scan and does not erase it. find then answers scanNotFound and storedScans skips it,
// while tickedLeaves can still read its ticks. An unknown id is ignored.
void FakeCleaningEngine::letGo(const std::string& scanID) {
    const std::scoped_lock lock(mutex_);
    if (const auto found = scans_.find(scanID); found != scans_.end()) {
        found->second.letGo = true;
    }
}

// An expired scan can still be read, re-ticked and moved from; among the operations runClean alone
// refuses it. An unknown id is ignored.
void FakeCleaningEngine::expire(const std::string& scanID) {
    const std::scoped_lock lock(mutex_);
    if (const auto found = scans_.find(scanID); found != scans_.end()) {
        found->second.expired = true;
    }
}

void FakeCleaningEngine::setOpenApps(std::vector<std::string> apps) {
    const std::scoped_lock lock(mutex_);
    openApps_ = std::move(apps);
}

void FakeCleaningEngine::setOutcomeTitles(std::map<std::string, std::string> titles) {
    const std::scoped_lock lock(mutex_);
    outcomeTitles_ = std::move(titles);
}

// Rows with one of these titles are kept back by move, which gives existsReason for them. The
// match is on the row's title, not its id.
void FakeCleaningEngine::setExistingApps(std::set<std::string> titles) {
    const std::scoped_lock lock(mutex_);
    existingApps_ = std::move(titles);
}

// Scripts queue up per operation and each serves one call, in the order added; once the queue is
// empty, calls go through normally. Overloads of scan, level and clean count as separate
// operations, so a script for one leaves the others alone.
void FakeCleaningEngine::scriptNext(Operation operation, Script script) {
    const std::scoped_lock lock(mutex_);
    scripts_[operation].push_back(std::move(script));
}

std::vector<FakeCleaningEngine::Call> FakeCleaningEngine::calls() const {
    const std::scoped_lock lock(mutex_);
    return calls_;
}

// Reads scans_ directly and not through find, so a scan that was let go still shows its ticks. An
// unknown id gives an empty set, the same as a scan with nothing ticked.
std::set<std::string> FakeCleaningEngine::tickedLeaves(const std::string& scanID) const {
    const std::scoped_lock lock(mutex_);
    const auto found = scans_.find(scanID);
    return found == scans_.end() ? Ticks{} : found->second.ticked;
}

// MARK: - Helpers

std::optional<CapabilityFailure> FakeCleaningEngine::enter(Operation operation, std::string subject) {
    // Returns the scripted failure, or nullopt when the caller is to go on. It takes mutex_
    // itself, so callers lock only after it has returned.
    std::optional<Script> script;
    {
        // The lock ends with this block, before the wait below. Held any longer, a waiting call
        // would block every other thread that uses the engine, including one that has to look at
        // calls() before it releases the wait.
        const std::scoped_lock lock(mutex_);
        // Logged before the wait and before any failure, so calls() shows held and failed calls
        // too.
        calls_.push_back({operation, std::move(subject)});
        if (auto& queue = scripts_[operation]; !queue.empty()) {
            script = std::move(queue.front());
            queue.pop_front();
        }
    }
    if (!script) {
        return std::nullopt;
    }
    // A script with a release and no failure just delays the call, which then does its normal work
    // on the state it finds after the wait.
    if (script->release) {
        script->release->wait();
    }
    return script->failure;
}

// Takes no lock: the caller holds mutex_ for as long as it uses the pointer, which leads into
// scans_. Unknown and let-go scans get the same failure, while expired ones are returned.
CleanupTreePort::Result<FakeCleaningEngine::Stored*> FakeCleaningEngine::find(const std::string& scanID) {
    const auto found = scans_.find(scanID);
    if (found == scans_.end() || found->second.letGo) {
        return std::unexpected(CapabilityFailure::scanNotFound());
    }
    return &found->second;
}

// Expects mutex_ to be held, since it uses up a number and writes scans_. With nextScan_ at 4 the
// id is scan-4, and the next scan becomes scan-5.
std::string FakeCleaningEngine::keep(Tree tree, CleanupTreeFilters filters, bool startsWithNothingTicked) {
    auto scanID = "scan-" + std::to_string(nextScan_++);
    Stored stored{scanID, std::move(tree), std::move(filters), configuration_.now(), {}, false, false};
    if (!startsWithNothingTicked) {
        // Looked up in the tree being kept, so recommended leaves that the scan's filters removed
        // are not ticked.
        const auto recommended = leavesUnder(stored.tree, true);
        stored.ticked = Ticks(recommended.begin(), recommended.end());
    }
    scans_.emplace(scanID, std::move(stored));
    return scanID;
}

// Nothing ticked gives no version here, while selection and runClean make one from an empty list
// as well. The set hands over its ids sorted and without duplicates, so the order in which leaves
// were ticked makes no difference.
std::optional<std::string> FakeCleaningEngine::version(const Stored& stored) const {
    if (stored.ticked.empty()) {
        return std::nullopt;
    }
    return CleanupSelectionVersion::make(stored.scanID, {stored.ticked.begin(), stored.ticked.end()});
}

// Renders the scan into nodes of its own, so a result already returned does not follow later ticks
// or cleans. Expects mutex_ to be held.
CleanupTreeScan FakeCleaningEngine::snapshot(const Stored& stored) const {
    CleanupTreeScan scan;
    scan.scanID = stored.scanID;
    scan.scannedAt = stored.scannedAt;
    for (const auto& category : stored.tree.categories) {
        scan.categories.push_back(categoryNode(category, stored.ticked));
    }
    scan.scanned = categoriesOf(stored.tree);
    scan.filters = stored.filters;
    scan.apps = stored.tree.apps;
    scan.removal = stored.tree.removal;
    return scan;
}

// Totals, rows and the filter menu describe the whole tree. filter and view narrow none of them
// and are just passed on to the card.
CleanupScanReport FakeCleaningEngine::report(const Stored& stored, const std::optional<CleanupTreeFilter>& filter,
                                             CleanupTreeView view) const {
    CleanupScanReport report;
    report.scan = snapshot(stored);
    report.tree = stored.tree.kind;
    report.scope = CleanupScanScopeValue::of(report.scan, stored.tree.kind);
    report.selectionVersion = version(stored);
    // A date for the reader. Passing it does not expire the scan, since runClean looks at the
    // expired flag and not at the clock.
    report.cleanableUntil = stored.scannedAt.addingTimeInterval(configuration_.cleanableSeconds);
    const auto total = tally(stored.tree, stored.ticked);
    report.totals.found = total.all;
    report.totals.autoApplicable = total.recommended;
    report.totals.selected = total.ticked;
    // Keyed by group name, so rows of one group merge and the menu comes out in name order. Two
    // rows of a group with 100 and 50 bytes add 2 to its rows and 150 to its bytes. Rows without a
    // group get no entry.
    std::map<std::string, CleanupFilterValue> menu;
    for (const auto& category : stored.tree.categories) {
        for (const auto& row : category.rows) {
            const auto rowTotal = tally(row, stored.ticked);
            // Both values come from the recommended leaves, whether ticked or not. Rows are keyed
            // by id, so a repeated id keeps the data of the last row.
            report.rows[row.id] = CleanupRowData{.autoApplies = rowTotal.recommended.count > 0,
                                                 .autoSelected = rowTotal.recommended,
                                                 .removal = stored.tree.removal};
            const auto group = row.facts.iconKey ? ResultSchemaMapper::junkGroup(*row.facts.iconKey) : std::nullopt;
            if (group) {
                auto& entry = menu[std::string(rawValue(*group))];
                entry.filter = {CleanupTreeFilter::Key::group, std::string(rawValue(*group))};
                entry.rows += 1;
                entry.bytes += rowTotal.all.bytes;
                entry.available = true;
            }
        }
    }
    for (auto& [name, entry] : menu) {
        report.filters.push_back(std::move(entry));
    }
    report.cardNow = CleanupCardNow::make(total.all.count, total.ticked.count > 0, true, true,
                                          AgentAbilitiesCore::confirm(stored.tree.kind), filter, view);
    return report;
}

// MARK: - Scans

CleanupTreePort::Result<CleanupTreeScan> FakeCleaningEngine::runScan(Operation operation, const Categories& categories,
                                                                     const CleanupTreeFilters& filters,
                                                                     bool startsWithNothingTicked,
                                                                     const ProgressSink& progress) {
    // The first wanted category is logged as the subject. An empty list logs an empty subject and
    // fails further down, because no tree can match it.
    if (auto failure = enter(operation, categories.empty() ? "" : std::string(rawValue(categories.front())))) {
        return std::unexpected(std::move(*failure));
    }
    // The sink is called while mutex_ is free, here and after the block, so it may call the engine
    // itself. A scan that finds no tree reports 0 and never gets to 1.
    if (progress) {
        progress(CapabilityProgress(0, "scanning"));
    }
    CleanupTreeScan scan;
    {
        const std::scoped_lock lock(mutex_);
        // One tree serves the whole scan. Wanted categories that it lacks are left out without an
        // error, even if a later tree has them.
        const auto source = std::ranges::find_if(trees_, [&](const Tree& tree) {
            return std::ranges::any_of(tree.categories, [&](const auto& category) {
                return std::ranges::find(categories, category.category) != categories.end();
            });
        });
        if (source == trees_.end()) {
            return std::unexpected(CapabilityFailure::unavailable("Nothing here can be scanned.", false));
        }
        Tree tree{source->kind, {}, source->apps, source->removal};
        // App names count only when the configuration allows narrowing. Otherwise they have no
        // effect on the leaves, and the source's own apps stay in place.
        const bool narrowsApps = configuration_.narrowsToApps && !filters.apps.empty();
        std::set<std::string> matched;
        // Copied by value, because the steps below erase rows and leaves and the source tree has
        // to stay whole for the next scan.
        for (auto category : source->categories) {
            if (std::ranges::find(categories, category.category) == categories.end()) {
                continue;
            }
            // An empty group list keeps every row. Once a group is named, rows that have no group
            // go as well.
            if (!filters.groups.empty()) {
                std::erase_if(category.rows, [&](const Row& row) {
                    const auto group = groupOf(row);
                    return !group || std::ranges::find(filters.groups, *group) == filters.groups.end();
                });
            }
            if (narrowsApps) {
                for (auto& row : category.rows) {
                    // Leaf ids are compared with the app names, exactly as written, and just in
                    // rows whose group takes apps. Other rows keep all their leaves.
                    if (const auto group = groupOf(row); group && takesApps(*group)) {
                        std::erase_if(row.leaves, [&](const Leaf& leaf) {
                            const bool named = std::ranges::find(filters.apps, leaf.id) != filters.apps.end();
                            if (named) {
                                matched.insert(leaf.id);
                            }
                            return !named;
                        });
                    }
                }
                // Looks at every row of the category, so one that had no leaves to begin with goes
                // too. The category itself stays, even when it has no rows left.
                std::erase_if(category.rows, [](const Row& row) { return row.leaves.empty(); });
            }
            tree.categories.push_back(std::move(category));
        }
        // Splits the names by whether a leaf matched, in the order they were asked for. Asking for
        // A and B where only A is a leaf gives A as found and B as not found.
        if (narrowsApps) {
            CleanupTreeScan::Apps apps;
            for (const auto& name : filters.apps) {
                (matched.contains(name) ? apps.found : apps.notFound).push_back(name);
            }
            tree.apps = std::move(apps);
        }
        const auto scanID = keep(std::move(tree), filters, startsWithNothingTicked);
        // Taken from the kept scan, so it carries the new id and the starting ticks. The lock from
        // above still covers both steps.
        scan = snapshot(scans_.at(scanID));
    }
    if (progress) {
        progress(CapabilityProgress(1, "scanning"));
    }
    return scan;
}

CleanupTreePort::Result<CleanupTreeScan> FakeCleaningEngine::scan(const Categories& categories, CleanupTreeItems,
                                                                  const CleanupTreeFilters& filters,
                                                                  const ProgressSink& progress) {
    // The false lets the scan start with its recommended leaves ticked. The items argument has no
    // effect here.
    return runScan(Operation::scan, categories, filters, false, progress);
}

CleanupTreePort::Result<CleanupTreeScan> FakeCleaningEngine::scan(const Categories& categories, CleanupTreeItems,
                                                                  const CleanupTreeFilters& filters,
                                                                  const CleanupScanSettings& settings,
                                                                  const ProgressSink& progress) {
    // Of the settings, just startsWithNothingTicked is read.
    return runScan(Operation::scanWithSettings, categories, filters, settings.startsWithNothingTicked, progress);
}

// Returns a kept scan with its ticks as they are now. The source trees are not read again.
CleanupTreePort::Result<CleanupTreeScan> FakeCleaningEngine::scan(const std::string& scanID) {
    if (auto failure = enter(Operation::storedScan, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    const std::scoped_lock lock(mutex_);
    const auto found = find(scanID);
    if (!found) {
        return std::unexpected(found.error());
    }
    return snapshot(**found);
}

// MARK: - Levels

CleanupTreePort::Result<CleanupTreeLevel> FakeCleaningEngine::level(const std::string& scanID,
                                                                    const std::optional<std::string>& nodeID) {
    if (auto failure = enter(Operation::level, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    const std::scoped_lock lock(mutex_);
    const auto found = find(scanID);
    if (!found) {
        return std::unexpected(found.error());
    }
    // Goes through the paged reading with a limit meant to take in the whole level. With more than
    // 1,000,000 children in view, the level would be cut there and the remainder summed up in
    // more.
    auto report = read(**found, nodeID, CleanupLevelReading(CleanupTreeView::all, 0, 1'000'000));
    if (!report) {
        return std::unexpected(report.error());
    }
    return std::move(report->level);
}

CleanupTreePort::Result<CleanupLevelReport> FakeCleaningEngine::level(const std::string& scanID,
                                                                      const std::optional<std::string>& nodeID,
                                                                      const CleanupLevelReading& reading) {
    if (auto failure = enter(Operation::levelReading, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    const std::scoped_lock lock(mutex_);
    const auto found = find(scanID);
    if (!found) {
        return std::unexpected(found.error());
    }
    // Runs under the lock taken above, since read works on the stored scan by reference.
    return read(**found, nodeID, reading);
}

CleanupTreePort::Result<CleanupLevelReport> FakeCleaningEngine::read(const Stored& stored,
                                                                     const std::optional<std::string>& nodeID,
                                                                     const CleanupLevelReading& reading) const {
    // Works in three steps: collect the children and whether each passes the filter, keep those in
    // view, then cut out the page. The totals come from the collecting step, so filter, view and
    // page do not change them.
    const auto& scanID = stored.scanID;
    const auto& ticks = stored.ticked;

    CleanupLevelReport report;
    report.tree = stored.tree.kind;
    report.reading = reading;
    CleanupTreeLevel& level = report.level;
    level.scanID = scanID;
    level.scanned = categoriesOf(stored.tree);
    level.isLookOnly = stored.filters.namedAppsAction == NamedAppsAction::lookOnly;
    level.appFilters = stored.filters.appFilters;
    level.uninstallsNamedApps = stored.filters.uninstallsNamedApps();

    // The children the level can list, with whether the filter passes each.
    std::vector<std::pair<CleanupTreeNode, bool>> children;
    Tally total;
    if (!nodeID) {
        level.isTop = true;
        for (const auto& category : stored.tree.categories) {
            // A category passes when at least one of its rows does. One without rows therefore
            // never passes, even when there is no filter.
            const bool passing =
                std::ranges::any_of(category.rows, [&](const Row& r) { return passes(r, reading.filter); });
            children.emplace_back(categoryNode(category, ticks), passing);
            total.add(tally(category, ticks));
        }
        level.node = node(std::string(topID), "Scan", Level::category, total);
    } else {
        const auto place = locate(stored.tree, *nodeID);
        if (!place) {
            return std::unexpected(CapabilityFailure::unknownNode());
        }
        const std::string categoryID(rawValue(place->category->category));
        // The breadcrumb runs from the outside in and leaves out the node itself: a row gets its
        // category, a leaf its category and row. The top and a category have an empty one.
        if (place->row) {
            level.breadcrumb.push_back({categoryID, place->category->title, Level::category});
            level.node = place->leaf ? leafNode(*place->leaf, ticks) : rowNode(*place->row, ticks);
            if (place->leaf) {
                level.breadcrumb.push_back({place->row->id, place->row->title, Level::row});
            } else {
                for (const auto& leaf : place->row->leaves) {
                    // The filter speaks of rows, so inside a row every leaf passes.
                    children.emplace_back(leafNode(leaf, ticks), true);
                }
            }
            // A leaf has nothing to list, so its totals stay zero, while its own size is on the
            // node.
            total = place->leaf ? Tally{} : tally(*place->row, ticks);
        } else {
            level.node = categoryNode(*place->category, ticks);
            for (const auto& row : place->category->rows) {
                children.emplace_back(rowNode(row, ticks), passes(row, reading.filter));
            }
            total = tally(*place->category, ticks);
        }
    }

    std::vector<CleanupTreeNode> inView;
    for (auto& [child, passing] : children) {
        // The selected view drops children with nothing ticked below them, so mixed ones stay.
        // Kept nodes are moved out, and after this loop children is used just for its length.
        if (passing && (reading.view != CleanupTreeView::selected || child.mark != Mark::deselected)) {
            inView.push_back(std::move(child));
        }
    }
    // Values out of range are pulled in, not refused. With 5 nodes in view, offset 3 and limit 10
    // give 3 to 5, offset 9 gives 5 to 5, which is an empty page, and a negative limit counts as
    // 0.
    const auto offset = std::clamp<std::int64_t>(reading.offset, 0, static_cast<std::int64_t>(inView.size()));
    const auto end = std::clamp<std::int64_t>(offset + std::max<std::int64_t>(reading.limit, 0), offset,
                                              static_cast<std::int64_t>(inView.size()));
    // Replaces the full list of children that categoryNode or rowNode put on the node.
    level.node.children.assign(inView.begin() + offset, inView.begin() + end);
    // Looks at the children before filter and view, so it stays true when the page or the view is
    // empty.
    level.node.hasChildren = !children.empty();
    level.node.more.reset();
    // Sums up what follows the page, not what was skipped before it. With 5 in view, offset 1 and
    // limit 2, the page ends at 3 and the rest counts 2 nodes.
    if (end < static_cast<std::int64_t>(inView.size())) {
        CleanupTreeNode::Rest rest;
        for (auto index = static_cast<std::size_t>(end); index < inView.size(); ++index) {
            ++rest.count;
            rest.size += inView[index].size;
            rest.selectedSize += inView[index].selectedSize;
        }
        level.node.more = rest;
    }
    // In order: where the page starts, how many nodes it holds, how many are in view and how many
    // there are before filter and view.
    report.page = {offset, end - offset, static_cast<std::int64_t>(inView.size()),
                   static_cast<std::int64_t>(children.size())};
    report.totals.found = total.all;
    report.totals.autoApplicable = total.recommended;
    report.totals.selected = total.ticked;
    for (const auto& child : level.node.children) {
        // Children outside the page get no row data. autoApplies follows the ticks at the time of
        // reading.
        report.rows[child.id] = CleanupRowData{.autoApplies = child.mark != Mark::deselected};
    }
    report.selectionVersion = version(stored);
    report.cardNow = CleanupCardNow::make(static_cast<std::int64_t>(inView.size()), !ticks.empty(), true, true,
                                          AgentAbilitiesCore::confirm(stored.tree.kind), reading.filter, reading.view);
    // The order tells two cases apart: no children at all is nothingFound, while children that
    // filter or view all hide give viewEmpty. A page past the end of a filled view sets neither.
    if (children.empty()) {
        report.empty = AgentAbilitiesCore::CleanupEmpty::nothingFound;
    } else if (inView.empty()) {
        report.empty = AgentAbilitiesCore::CleanupEmpty::viewEmpty;
    }
    return report;
}

// MARK: - Selection

CleanupTreePort::Result<CleanupTreeScan> FakeCleaningEngine::select(const std::string& scanID,
                                                                    const std::vector<std::string>& select,
                                                                    const std::vector<std::string>& deselect) {
    if (auto failure = enter(Operation::select, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    const std::scoped_lock lock(mutex_);
    auto found = find(scanID);
    if (!found) {
        return std::unexpected(found.error());
    }
    Stored& stored = **found;
    // Changes are collected first, so one unknown id fails the call with every tick as it was.
    // Deselections come last and win: selecting a category and deselecting one of its rows ticks
    // all but that row.
    std::vector<std::pair<std::vector<std::string>, bool>> changes;
    for (const auto& [ids, tick] : {std::pair{&select, true}, std::pair{&deselect, false}}) {
        for (const auto& id : *ids) {
            const auto place = locate(stored.tree, id);
            if (!place) {
                return std::unexpected(CapabilityFailure::unknownNode());
            }
            changes.emplace_back(leavesUnder(*place), tick);
        }
    }
    for (const auto& [leaves, tick] : changes) {
        for (const auto& leaf : leaves) {
            // insert and erase return different types, and the casts to void give both branches
            // the same one.
            tick ? void(stored.ticked.insert(leaf)) : void(stored.ticked.erase(leaf));
        }
    }
    return snapshot(stored);
}

CleanupTreePort::Result<CleanupTreeScan> FakeCleaningEngine::selectRecommended(const std::string& scanID) {
    if (auto failure = enter(Operation::selectRecommended, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    const std::scoped_lock lock(mutex_);
    auto found = find(scanID);
    if (!found) {
        return std::unexpected(found.error());
    }
    // Replaces the ticks and does not add to them, so a ticked leaf that is not recommended loses
    // its tick.
    const auto recommended = leavesUnder((*found)->tree, true);
    (*found)->ticked = Ticks(recommended.begin(), recommended.end());
    return snapshot(**found);
}

CleanupTreePort::Result<CleanupTreeSelection> FakeCleaningEngine::selection(const std::string& scanID) {
    if (auto failure = enter(Operation::selection, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    const std::scoped_lock lock(mutex_);
    auto found = find(scanID);
    if (!found) {
        return std::unexpected(found.error());
    }
    const Stored& stored = **found;
    // A version is made even with nothing ticked. It is built from the same values that runClean
    // compares, so it can be handed to clean as the expected version.
    CleanupTreeSelection selection{
        scanID, CleanupSelectionVersion::make(scanID, {stored.ticked.begin(), stored.ticked.end()}), {}};
    for (const auto& category : stored.tree.categories) {
        const auto total = tally(category, stored.ticked);
        if (total.ticked.count == 0) {
            continue;
        }
        // The third value says the category is partly ticked: 2 of 3 leaves gives true, 3 of 3
        // gives false. Categories without a tick were skipped above.
        CleanupTreeSelection::Entry entry{category.title, total.ticked.bytes, total.ticked.count < total.all.count, {}};
        for (const auto& row : category.rows) {
            const auto rowTotal = tally(row, stored.ticked);
            // Tested by count and not by bytes, so a ticked leaf of size 0 still puts its row in
            // the list.
            if (rowTotal.ticked.count > 0) {
                entry.groups.push_back({row.title, rowTotal.ticked.bytes});
            }
        }
        selection.entries.push_back(std::move(entry));
    }
    return selection;
}

CleanupTreePort::Result<CleanupSelectionReport>
FakeCleaningEngine::changeSelection(const std::string& scanID, const CleanupSelectionChange& change) {
    if (auto failure = enter(Operation::changeSelection, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    const std::scoped_lock lock(mutex_);
    auto found = find(scanID);
    if (!found) {
        return std::unexpected(found.error());
    }
    Stored& stored = **found;

    // Everything resolves before anything changes.
    std::optional<Place> bound;
    // Bounds the search for names and the reach of a reset. Ids in change.rows are looked up in
    // the whole tree, inside the bound or not.
    if (change.under) {
        bound = locate(stored.tree, *change.under);
        if (!bound) {
            return std::unexpected(CapabilityFailure::unknownNode());
        }
    }
    std::vector<std::pair<std::string, Place>> targets;
    for (const auto& id : change.rows) {
        const auto place = locate(stored.tree, id);
        if (!place) {
            return std::unexpected(CapabilityFailure::unknownNode());
        }
        targets.emplace_back(id, *place);
    }
    for (const auto& name : change.names) {
        std::vector<Place> matches;
        for (const auto& category : stored.tree.categories) {
            // Compared by address, which works because bound points into this same tree.
            if (bound && bound->category != &category) {
                continue;
            }
            for (const auto& row : category.rows) {
                // A bound on a row, or on a leaf in it, leaves that one row to match. The name has
                // to equal the row's title or its bundle id exactly.
                if ((bound && bound->row && bound->row != &row) || (row.title != name && row.facts.bundleID != name)) {
                    continue;
                }
                matches.push_back(Place{&category, &row});
            }
        }
        // A name has to settle on exactly one row. None or several fails the call before a tick
        // has changed.
        if (matches.size() != 1) {
            return std::unexpected(CapabilityFailure::invalidInput(
                "names", name + (matches.empty() ? " names no row" : " names several rows")));
        }
        targets.emplace_back(name, matches.front());
    }
    // The filter chooses rows only when neither ids nor names did. Next to other targets it is
    // merely passed on to the report.
    const bool filterIsTarget = targets.empty() && change.filter.has_value();

    CleanupSelectionReport answer;
    // Both values have to be read before the reset and the targets below change the ticks.
    answer.versionBefore = version(stored);
    answer.selectedBefore = tally(stored.tree, stored.ticked).ticked;

    // The reset runs before the targets, so their ticks land on the cleared state. Leaves outside
    // the bound keep theirs.
    if (change.resetTo) {
        const auto bounds = bound ? leavesUnder(*bound) : leavesUnder(stored.tree);
        for (const auto& leaf : bounds) {
            stored.ticked.erase(leaf);
        }
        // smart puts the recommended ticks back within the same bounds; otherwise the bounds stay
        // cleared.
        if (*change.resetTo == CleanupSelectionReset::smart) {
            for (const auto& leaf : bound ? leavesUnder(*bound, true) : leavesUnder(stored.tree, true)) {
                stored.ticked.insert(leaf);
            }
        }
    }
    // Applies the chosen selection to one target and records the mode used. Targets run one after
    // the other on the same ticks, so a later one can undo an earlier one.
    const auto apply = [&](const std::string& target, const std::vector<std::string>& all,
                           const std::vector<std::string>& recommended) {
        using Mode = CleanupAppliedMode::Mode;
        Mode mode = Mode::smart;
        if (change.selection == CleanupRowSelection::all) {
            mode = Mode::whole;
            stored.ticked.insert(all.begin(), all.end());
        } else if (change.selection == CleanupRowSelection::nothing) {
            mode = Mode::nothing;
            for (const auto& leaf : all) {
                stored.ticked.erase(leaf);
            }
        } else {
            // Smart adds the recommended leaves and unticks nothing, so other leaves ticked before
            // stay ticked unless a reset cleared them.
            stored.ticked.insert(recommended.begin(), recommended.end());
            // Asks whether the target has recommended leaves at all, not whether the insert
            // changed anything.
            if (recommended.empty()) {
                answer.smartTickedNothing.push_back(target);
            }
        }
        answer.applied.push_back({target, mode, std::nullopt, std::nullopt});
    };
    for (const auto& [target, place] : targets) {
        apply(target, leavesUnder(place), leavesUnder(place, true));
    }
    // The leaves of all passing rows are pooled, so the filter makes a single entry in applied,
    // even when no row passes.
    if (filterIsTarget) {
        std::vector<std::string> all;
        std::vector<std::string> recommended;
        for (const auto& category : stored.tree.categories) {
            for (const auto& row : category.rows) {
                if (passes(row, change.filter)) {
                    auto under = leavesUnder(Place{&category, &row});
                    auto ticked = leavesUnder(Place{&category, &row}, true);
                    all.insert(all.end(), under.begin(), under.end());
                    recommended.insert(recommended.end(), ticked.begin(), ticked.end());
                }
            }
        }
        // The filter has no id, so its JSON names the target. Sorted keys keep that text the same
        // for equal filters.
        apply(Platform::Foundation::JSONWriter::write(change.filter->json(), {.sortedKeys = true}), all, recommended);
    }
    // Every name matched a row by now, or the call would have returned above, so all of them count
    // as found.
    for (const auto& name : change.names) {
        answer.names.found.push_back(name);
    }
    // Made after all changes, so its version and totals are the counterpart to versionBefore and
    // selectedBefore.
    answer.report = report(stored, change.filter, CleanupTreeView::all);
    return answer;
}

// MARK: - Cleaning and moving

CleanupTreePort::Result<CleanupTreeCleanResult> FakeCleaningEngine::runClean(Operation operation,
                                                                             const std::string& scanID,
                                                                             const std::string& expectedVersion,
                                                                             const ProgressSink& progress) {
    if (auto failure = enter(operation, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    // As in a scan, progress goes out without the lock. A clean refused below has reported 0 and
    // does not reach 1.
    if (progress) {
        progress(CapabilityProgress(0, "cleaning"));
    }
    CleanupTreeCleanResult result;
    {
        const std::scoped_lock lock(mutex_);
        auto found = find(scanID);
        if (!found) {
            return std::unexpected(found.error());
        }
        Stored& stored = **found;
        // All refusals come before the first change, so a refused clean leaves the tree and the
        // ticks as they were.
        if (stored.expired) {
            return std::unexpected(CapabilityFailure::scanExpired());
        }
        // Made from the ticks of this moment. If they differ from those behind the caller's
        // version, nothing is removed.
        if (CleanupSelectionVersion::make(scanID, {stored.ticked.begin(), stored.ticked.end()}) != expectedVersion) {
            return std::unexpected(CapabilityFailure::selectionChanged());
        }
        result.scanID = scanID;
        result.scanned = categoriesOf(stored.tree);
        std::map<std::string, std::set<std::string>> removed;
        for (auto& category : stored.tree.categories) {
            // Tallied before the leaves are erased, since the outcome needs their bytes and the
            // tree no longer has them afterwards.
            const auto total = tally(category, stored.ticked);
            if (total.ticked.count == 0) {
                continue;
            }
            for (auto& row : category.rows) {
                const auto freed = tally(row, stored.ticked).ticked.bytes;
                // Sums are kept by title, so rows that share one are added together. Ticked leaves
                // of 0 bytes make no entry here but are removed all the same.
                if (freed > 0) {
                    result.freedRows[row.title] += freed;
                }
                std::erase_if(row.leaves, [&](const Leaf& leaf) {
                    if (!stored.ticked.contains(leaf.id)) {
                        return false;
                    }
                    // Notes each leaf under its row's id while erasing it, so that forget can take
                    // the same leaves out of the source trees.
                    removed[row.id].insert(leaf.id);
                    return true;
                });
            }
            // Reached for categories that had ticks. Rows there that were already without leaves
            // go as well.
            std::erase_if(category.rows, [](const Row& row) { return row.leaves.empty(); });
            result.outcomes.push_back(
                {category.title, CleanupTreeCleanResult::Outcome::Status::succeeded, total.ticked.bytes, 0, 0});
            result.freed += total.ticked.bytes;
        }
        // Every ticked leaf has just been erased, so its id must go too, or the next version would
        // be made from leaves that no longer exist.
        stored.ticked.clear();
        // Without this the source trees stay whole, and the next scan finds the removed leaves
        // again.
        if (configuration_.remembersRemovals) {
            forget(removed);
        }
    }
    if (progress) {
        progress(CapabilityProgress(1, "cleaning"));
    }
    return result;
}

// Takes removed leaves, keyed by row id, out of the trees that later scans copy from; other stored
// scans keep their own copies. A row with leaves a and b that lost a stays with b. Expects mutex_
// to be held.
void FakeCleaningEngine::forget(const std::map<std::string, std::set<std::string>>& removed) {
    for (auto& tree : trees_) {
        for (auto& category : tree.categories) {
            std::erase_if(category.rows, [&](Row& row) {
                const auto found = removed.find(row.id);
                if (found == removed.end()) {
                    return false;
                }
                std::erase_if(row.leaves, [&](const Leaf& leaf) { return found->second.contains(leaf.id); });
                // A moved row goes whole, even one without leaves.
                return row.leaves.empty() || found->second.empty();
            });
        }
    }
}

CleanupTreePort::Result<CleanupTreeCleanResult>
FakeCleaningEngine::clean(const std::string& scanID, const std::string& expectedVersion, const ProgressSink& progress) {
    return runClean(Operation::clean, scanID, expectedVersion, progress);
}

// The flag is not read. This differs from the other clean just in the operation it is logged and
// scripted under.
CleanupTreePort::Result<CleanupTreeCleanResult> FakeCleaningEngine::clean(const std::string& scanID,
                                                                          const std::string& expectedVersion, bool,
                                                                          const ProgressSink& progress) {
    return runClean(Operation::cleanAcceptingGroups, scanID, expectedVersion, progress);
}

CleanupTreePort::Result<CleanupTreeMoveResult> FakeCleaningEngine::move(const std::string& scanID,
                                                                        const std::vector<std::string>& nodeIDs,
                                                                        CleanupTreeMoveDestination destination) {
    if (auto failure = enter(Operation::move, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    const std::scoped_lock lock(mutex_);
    auto found = find(scanID);
    if (!found) {
        return std::unexpected(found.error());
    }
    Stored& stored = **found;
    CleanupTreeMoveResult result{scanID, destination, {}, categoriesOf(stored.tree)};
    std::set<std::string> moved;
    for (const auto& id : nodeIDs) {
        const auto place = locate(stored.tree, id);
        // Only whole rows move, so the id of a category or a leaf counts as unknown. Nothing is
        // erased until all ids have been checked.
        if (!place || !place->row || place->leaf) {
            return std::unexpected(CapabilityFailure::unknownNode());
        }
        // Counts all bytes of the row, since a move takes ticked and unticked leaves alike.
        CleanupTreeMoveResult::Row row{id, place->row->title, tally(*place->row, stored.ticked).all.bytes, {}};
        // A row kept back stays in the scan with its ticks, and the call still succeeds; the
        // reason is on its result row.
        if (existingApps_.contains(place->row->title)) {
            row.notMovedReason = std::string(CleanupTreeMoveResult::existsReason);
        } else {
            moved.insert(id);
        }
        result.rows.push_back(std::move(row));
    }
    std::map<std::string, std::set<std::string>> removed;
    for (auto& category : stored.tree.categories) {
        std::erase_if(category.rows, [&](const Row& row) {
            if (!moved.contains(row.id)) {
                return false;
            }
            // Creates the entry even for a row without leaves. forget reads that empty set as the
            // sign to drop the whole row.
            auto& gone = removed[row.id];
            for (const auto& leaf : row.leaves) {
                // Ticks of moved leaves have to go too, or the version would still be made from
                // ids that are no longer in the tree.
                stored.ticked.erase(leaf.id);
                gone.insert(leaf.id);
            }
            return true;
        });
    }
    if (configuration_.remembersRemovals) {
        forget(removed);
    }
    return result;
}

// MARK: - Reports and queries

CleanupTreePort::Result<CleanupScanReport>
FakeCleaningEngine::scanReport(const std::string& scanID, const std::optional<CleanupTreeFilter>& filter,
                               CleanupTreeView view) {
    if (auto failure = enter(Operation::scanReport, scanID)) {
        return std::unexpected(std::move(*failure));
    }
    const std::scoped_lock lock(mutex_);
    const auto found = find(scanID);
    if (!found) {
        return std::unexpected(found.error());
    }
    return report(**found, filter, view);
}

// Has no way to report a failure, so a scripted one is dropped, though the call is logged and a
// scripted wait still holds it. The same goes for the four queries below.
std::vector<CleanupStoredScan> FakeCleaningEngine::storedScans() {
    (void)enter(Operation::storedScans, "");
    const std::scoped_lock lock(mutex_);
    std::vector<CleanupStoredScan> stored;
    for (const auto& [scanID, scan] : scans_) {
        // Expired scans stay in the list; just those let go are left out.
        if (scan.letGo) {
            continue;
        }
        const auto total = tally(scan.tree, scan.ticked);
        // The local name hides the method, hence the call through this.
        const auto snapshot = this->snapshot(scan);
        stored.push_back({scanID,
                          scan.tree.kind,
                          scan.scannedAt,
                          scan.scannedAt.addingTimeInterval(configuration_.cleanableSeconds),
                          total.all,
                          total.ticked,
                          {scan.tree.removal.value_or(CleanupRemoval::permanent)},
                          std::nullopt,
                          CleanupScanScopeValue::of(snapshot, scan.tree.kind)});
    }
    return stored;
}

// One list serves the whole engine: the id is logged but not looked up, so an unknown scan gets
// the same answer.
std::vector<std::string> FakeCleaningEngine::openApps(const std::string& scanID) {
    (void)enter(Operation::openApps, scanID);
    const std::scoped_lock lock(mutex_);
    return openApps_;
}

bool FakeCleaningEngine::hasExpired(const std::string& scanID) {
    (void)enter(Operation::hasExpired, scanID);
    const std::scoped_lock lock(mutex_);
    const auto found = scans_.find(scanID);
    // An unknown scan counts as not expired, while wasLetGo answers true for it. find makes no
    // such difference and reports unknown and let-go scans alike.
    return found != scans_.end() && found->second.expired;
}

bool FakeCleaningEngine::wasLetGo(const std::string& scanID) {
    (void)enter(Operation::wasLetGo, scanID);
    const std::scoped_lock lock(mutex_);
    const auto found = scans_.find(scanID);
    return found == scans_.end() || found->second.letGo;
}

std::string FakeCleaningEngine::moduleTitle(const std::string& outcomeTitle) {
    (void)enter(Operation::moduleTitle, "");
    const std::scoped_lock lock(mutex_);
    const auto found = outcomeTitles_.find(outcomeTitle);
    // A title without an entry comes back unchanged, so only titles that differ need to be set.
    return found == outcomeTitles_.end() ? outcomeTitle : found->second;
}

} // namespace CapabilityFront
