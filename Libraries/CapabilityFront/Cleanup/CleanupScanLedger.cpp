/*
 * Remembers finished scans by scope key and turns the ones still current into offers once a clean
 * is done. `record` builds an entry from a scan and stores it, `refresh` replaces its figures, and
 * `cleaned`, `declined` and `forgetLetGo` take entries out. `offers` joins the surviving entries
 * with the host's stored scans by normalised ID and lets `offered` decide what each one becomes.
 * The entries map is shared state, so public operations that touch it take the lock first, while
 * the static helpers work from their arguments alone.
 */
#include <CapabilityFront/Cleanup/CleanupScanLedger.hpp>

#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

namespace CapabilityFront {

namespace {

using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeKind;
namespace Categories = AgentAbilitiesCore::CleanupTreeCategories;
using Entry = CleanupScanLedger::Entry;

// Takes its own copy to sort, so the caller's order stays as it was. Sorting makes the text
// independent of the order of the input: "b", "a" and "a", "b" both give "a, b", which lets scopes
// listed in a different order share one key.
std::string joinedSorted(std::vector<std::string> texts, std::string_view separator) {
    std::ranges::sort(texts);
    std::string result;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            result += separator;
        }
        result += texts[i];
    }
    return result;
}

// "/Users/me/Docs/" gives "Docs": trailing slashes go first, or the part after the last slash
// would be empty. One character is always left, so "/" stays "/", and a path without a slash comes
// back whole.
std::string lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1));
}

bool sharesAny(const std::vector<CleanupTreeCategory>& categories, const std::set<CleanupTreeCategory>& set) {
    return std::ranges::any_of(categories, [&](CleanupTreeCategory c) { return set.contains(c); });
}

bool sharesOverlapping(const std::vector<CleanupTreeCategory>& categories) {
    return std::ranges::any_of(categories, CleanupScanLedger::isOverlapping);
}

// Every field `record` and `refresh` both work out from the scan.
Entry entryOf(const CleanupTreeScan& scan) {
    Entry entry;
    entry.scanID = CleanupScanLedger::normalisedID(scan.scanID);
    entry.categories = scan.scanned;
    // The total stands in only when the reclaimable size is absent; a known size of zero is kept,
    // and `freshEntriesLocked` then passes the entry over.
    entry.found = scan.reclaimableSize.value_or(scan.totalSize());
    entry.ready = scan.selectedSize();
    entry.isSafe = std::ranges::none_of(entry.categories, CleanupScanLedger::isReview) && entry.ready > 0;
    // Set from the module flag alone, whatever the categories are. `offered` prefers this tree to
    // the one it would work out from the categories.
    if (scan.filters.scansApplicationsModule) {
        entry.tree = CleanupTreeKind::uninstaller;
    }
    return entry;
}

} // namespace

// Both sinks are called without a check for an empty function, which would throw
// `std::bad_function_call`, so pass callable ones.
CleanupScanLedger::CleanupScanLedger(Sink onScanOfNoSingleTree, Sink log)
    : onScanOfNoSingleTree_(std::move(onScanOfNoSingleTree)), log_(std::move(log)) {}

bool CleanupScanLedger::isCurrent(const Entry& entry, Date at) {
    // The limit itself is already too old: an entry is current at 3599 seconds and no longer at
    // 3600.
    return at.timeIntervalSince(entry.scannedAt) < lifetime;
}

std::string CleanupScanLedger::normalisedID(std::string_view scanID) {
    // The characters go through unsigned char because `std::isspace` and `std::tolower` are
    // undefined for negative values, which a plain char can hold for non-ASCII bytes.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!scanID.empty() && space(static_cast<unsigned char>(scanID.front()))) {
        scanID.remove_prefix(1);
    }
    while (!scanID.empty() && space(static_cast<unsigned char>(scanID.back()))) {
        scanID.remove_suffix(1);
    }
    std::string result(scanID);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

bool CleanupScanLedger::isReview(CleanupTreeCategory category) {
    // One of these categories is enough to make a whole scan unsafe in `entryOf`, and to turn its
    // offer from ready to review in `offered`.
    switch (category) {
    case CleanupTreeCategory::largeOldFiles:
    case CleanupTreeCategory::downloads:
    case CleanupTreeCategory::similarImages:
    case CleanupTreeCategory::uninstaller:
    case CleanupTreeCategory::apps32Bit:
    case CleanupTreeCategory::spanView:
        return true;
    default:
        return false;
    }
}

bool CleanupScanLedger::isOverlapping(CleanupTreeCategory category) {
    const auto members = Categories::heapViewModule();
    return std::ranges::find(members, category) != members.end();
}

std::optional<CleanupTreeKind> CleanupScanLedger::singleTree(std::span<const CleanupTreeCategory> categories) {
    // An empty list would pass the `all_of` test below for the first kind and be taken for junk.
    if (categories.empty()) {
        return std::nullopt;
    }
    using Set = std::span<const CleanupTreeCategory> (*)();
    // The order decides the answer when the categories fit more than one set, since the first
    // match is returned. The sets are kept as functions and asked for on each call.
    static constexpr std::array<std::pair<CleanupTreeKind, Set>, 5> kinds{{
        {CleanupTreeKind::junk, &Categories::junkCleanup},
        {CleanupTreeKind::purgeable, &Categories::purgeableSpaceOnly},
        {CleanupTreeKind::uninstaller, &Categories::uninstallerOnly},
        {CleanupTreeKind::spanView, &Categories::spanViewOnly},
        {CleanupTreeKind::heapView, &Categories::heapViewModule},
    }};
    for (const auto& [kind, set] : kinds) {
        const auto members = set();
        if (std::ranges::all_of(
                categories, [&](CleanupTreeCategory c) { return std::ranges::find(members, c) != members.end(); })) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string CleanupScanLedger::scopeLabel(const CleanupTreeScan& scan) {
    const auto& filters = scan.filters;
    std::vector<std::string> heads;
    // Groups, when the scan was narrowed to some, replace the category titles in the label;
    // `scopeKey` still adds the categories themselves.
    if (!filters.groups.empty()) {
        for (CleanupTreeGroup group : filters.groups) {
            heads.emplace_back(title(group));
        }
    } else {
        for (CleanupTreeCategory category : scan.scanned) {
            heads.emplace_back(title(category));
        }
    }
    // The parts follow the fixed order of the checks below, so only the lists inside them need
    // sorting. The text also ends up in the scope key: a filter left out here would let a narrowed
    // scan replace the entry of a wider one.
    std::vector<std::string> parts;
    if (!filters.apps.empty()) {
        parts.push_back((filters.namedAppsAction == NamedAppsAction::reset ? "reset apps: " : "apps: ") +
                        joinedSorted(filters.apps, ", "));
    }
    if (filters.folder) {
        parts.push_back("folder: " + lastPathComponent(*filters.folder));
    }
    if (!filters.files.empty()) {
        parts.push_back("files: " + joinedSorted(filters.files, ", "));
    }
    if (filters.createdWithinDays) {
        parts.push_back("created in the last " + std::to_string(*filters.createdWithinDays) + " days");
    }
    if (filters.sinceLastScan) {
        parts.emplace_back("new since the last scan");
    }
    const auto& apps = filters.appFilters;
    if (apps.unusedForMonths) {
        parts.push_back("unused for " + std::to_string(*apps.unusedForMonths) + " months");
    }
    if (apps.suspicious) {
        parts.emplace_back("suspicious");
    }
    if (apps.store) {
        parts.push_back("store: " + std::string(Platform::Foundation::rawValue(*apps.store)));
    }
    if (apps.vendor) {
        parts.push_back("vendor: " + std::string(Platform::Foundation::rawValue(*apps.vendor)));
    }
    if (apps.plugins) {
        parts.emplace_back("plugins");
    }
    if (apps.largest) {
        parts.push_back("the " + std::to_string(*apps.largest) + " largest");
    }
    std::string label = joinedSorted(std::move(heads), ", ");
    if (parts.empty()) {
        return label;
    }
    label += " (";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        label += (i == 0 ? "" : "; ") + parts[i];
    }
    return label + ")";
}

std::string CleanupScanLedger::scopeKey(const CleanupTreeScan& scan) {
    std::vector<std::string> raw;
    raw.reserve(scan.scanned.size());
    for (CleanupTreeCategory category : scan.scanned) {
        raw.emplace_back(Platform::Foundation::rawValue(category));
    }
    auto label = scopeLabel(scan);
    std::ranges::transform(label, label.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Raw values "b" and "a" with the label "X, Y" give "a,b|x, y".
    return joinedSorted(std::move(raw), ",") + "|" + label;
}

void CleanupScanLedger::dropOld(Date at) {
    std::erase_if(entries_, [&](const auto& item) { return !isCurrent(item.second, at); });
}

void CleanupScanLedger::record(const CleanupTreeScan& scan, Date at) {
    // Worked out before the lock: it reads only the scan.
    auto entry = entryOf(scan);
    entry.scannedAt = at;
    // A scan of the applications module counts as the uninstaller even if its categories would fit
    // another tree or none. With no categories scanned, both ways end without a tree, and the
    // entry gets no scope.
    const auto tree = scan.filters.scansApplicationsModule && !scan.scanned.empty()
                          ? std::optional(CleanupTreeKind::uninstaller)
                          : singleTree(scan.scanned);
    if (tree) {
        entry.scope = CleanupScanScopeValue::of(scan.scanned, scan.filters, scan.apps, *tree);
    }
    entry.scopeSaysAll = CleanupScanScopeValue::saysAll(scan.filters);
    auto key = scopeKey(scan);
    auto guard = lock_.lock();
    // Dropping and inserting happen under one lock, so no other operation sees the state between
    // them. A scan of the same scope replaces the older entry even when its ID differs.
    dropOld(at);
    entries_.insert_or_assign(std::move(key), std::move(entry));
}

void CleanupScanLedger::refresh(const CleanupTreeScan& scan) {
    auto fresh = entryOf(scan);
    auto guard = lock_.lock();
    // Looked up by ID, not by key, and an unknown ID changes nothing. Entries are not created
    // here, so a scan that was already forgotten does not come back.
    const auto old = std::ranges::find(entries_, fresh.scanID, [](const auto& item) { return item.second.scanID; });
    if (old == entries_.end()) {
        return;
    }
    // Keeping the old time means that a change of selection does not extend the entry's hour.
    fresh.scannedAt = old->second.scannedAt;
    fresh.scope = std::move(old->second.scope);
    fresh.scopeSaysAll = old->second.scopeSaysAll;
    old->second = std::move(fresh);
}

void CleanupScanLedger::cleaned(const std::string& scanID, Date now) {
    const auto id = normalisedID(scanID);
    auto guard = lock_.lock();
    // If the cleaned scan is itself too old it goes here, and the method then returns without
    // forgetting the scans related to it.
    dropOld(now);
    const auto cleanedEntry = std::ranges::find(entries_, id, [](const auto& item) { return item.second.scanID; });
    if (cleanedEntry == entries_.end()) {
        return;
    }
    // Copied out before the erase, which removes the cleaned entry too and would leave the
    // iterator dangling while other entries are still being compared.
    const std::set<CleanupTreeCategory> categories(cleanedEntry->second.categories.begin(),
                                                   cleanedEntry->second.categories.end());
    const bool overlapping = sharesOverlapping(cleanedEntry->second.categories);
    // With the cleaned scan holding A, an entry of A and B goes and one of C stays. If A and C
    // both belong to the heap view module, the entry of C goes as well.
    std::erase_if(entries_, [&](const auto& item) {
        const auto& entry = item.second;
        return entry.scanID == id || sharesAny(entry.categories, categories) ||
               (overlapping && sharesOverlapping(entry.categories));
    });
}

void CleanupScanLedger::declined(const std::string& scanID) {
    const auto id = normalisedID(scanID);
    auto guard = lock_.lock();
    std::erase_if(entries_, [&](const auto& item) { return item.second.scanID == id; });
}

void CleanupScanLedger::forgetLetGo(const std::function<bool(const std::string&)>& wasLetGo) {
    auto guard = lock_.lock();
    // The IDs are collected first because the map may change while `await` has the lock released,
    // so no iterator into it may be held across the call. The set also asks only once about an ID
    // that several entries share.
    std::set<std::string> ids;
    for (const auto& [key, entry] : entries_) {
        ids.insert(entry.scanID);
    }
    for (const auto& id : ids) {
        if (guard.await([&] { return wasLetGo(id); })) {
            // Searches the map afresh after the wait, so an entry already removed in the meantime
            // does no harm.
            std::erase_if(entries_, [&](const auto& item) { return item.second.scanID == id; });
        }
    }
}

std::vector<Entry> CleanupScanLedger::freshEntriesLocked(Date now) const {
    std::vector<Entry> safe;
    std::vector<Entry> others;
    for (const auto& [key, entry] : entries_) {
        // Old entries are skipped rather than erased, as this method changes nothing.
        if (entry.found > 0 && isCurrent(entry, now)) {
            (entry.isSafe ? safe : others).push_back(entry);
        }
    }
    // Safe entries with 5 and 9 bytes ready and another with 100 found come out as 9, 5, 100: safe
    // ones lead whatever their size. The stable sort keeps ties in the map's key order.
    std::ranges::stable_sort(safe, std::greater<>(), &Entry::ready);
    std::ranges::stable_sort(others, std::greater<>(), &Entry::found);
    safe.insert(safe.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    return safe;
}

std::vector<Entry> CleanupScanLedger::freshEntries(Date now) {
    auto guard = lock_.lock();
    return freshEntriesLocked(now);
}

std::optional<CleanupScanLedger::Offered> CleanupScanLedger::offered(const Entry& entry,
                                                                     const CleanupStoredScan* stored, Date now) const {
    using Offer = CleanupOfferCandidate::Offer;
    using Scan = CleanupOfferCandidate::Scan;
    // Only for the texts sent to the sinks, in the scan's own category order.
    const auto categoryList = [&] {
        std::string list;
        for (const auto category : entry.categories) {
            list += (list.empty() ? "" : ", ") + std::string(Platform::Foundation::rawValue(category));
        }
        return list;
    };
    const auto narrowedBeyondScope = [&] {
        log_("The after-Done offer left out a scan clean_up no longer takes, narrowed beyond what its scope says: " +
             categoryList());
    };
    // Used for scans to run again, where the recorded selection is all there is to judge by; a
    // stored scan that can still be cleaned is judged by its own selection below.
    const auto entryOffer = entry.isSafe ? Offer::ready : Offer::review;

    // The host keeps no such scan, so it can only be offered as one to run again, which needs a
    // tree, a scope, and a scope that expresses all of the filters. Purgeable space is not offered
    // this way.
    if (stored == nullptr) {
        const auto tree = entry.tree ? entry.tree : singleTree(entry.categories);
        if (!tree) {
            onScanOfNoSingleTree_("The after-Done offer left out a scan of no single tree: " + categoryList());
            return std::nullopt;
        }
        if (*tree == CleanupTreeKind::purgeable || !entry.scope) {
            return std::nullopt;
        }
        if (!entry.scopeSaysAll) {
            narrowedBeyondScope();
            return std::nullopt;
        }
        return Offered{{Scan::notKept(entry.scanID, *tree, entry.scannedAt), entryOffer, *entry.scope, std::nullopt},
                       std::nullopt};
    }

    // The stored figures win over the entry's: nothing found there means no offer, even if the
    // entry recorded bytes.
    if (stored->found.bytes <= 0) {
        return std::nullopt;
    }
    const auto& scope = stored->scope ? stored->scope : entry.scope;
    // The last moment still counts as cleanable. Past it, the stored scan is offered only as one
    // to run again, under the same limits as a scan the host does not keep.
    if (now <= stored->cleanableUntil) {
        if (!scope) {
            return std::nullopt;
        }
        if (std::ranges::none_of(entry.categories, isReview) && stored->selected.bytes > 0) {
            return Offered{{Scan::kept(*stored), Offer::ready, *scope, stored->standard}, stored->selected.bytes};
        }
        // A standard of 300 bytes with 500 found shows 300; a standard of 0, or none, shows 500.
        const auto shown =
            stored->standard && stored->standard->bytes > 0 ? stored->standard->bytes : stored->found.bytes;
        return Offered{{Scan::kept(*stored), Offer::review, *scope, stored->standard}, shown};
    }
    if (stored->tree == CleanupTreeKind::purgeable || !scope) {
        return std::nullopt;
    }
    if (!entry.scopeSaysAll) {
        narrowedBeyondScope();
        return std::nullopt;
    }
    return Offered{{Scan::notKept(entry.scanID, stored->tree, stored->scannedAt), entryOffer, *scope, std::nullopt},
                   std::nullopt};
}

std::vector<CleanupOfferCandidate> CleanupScanLedger::offers(Date now, const std::vector<CleanupStoredScan>& stored,
                                                             const std::vector<std::string>& excluding) {
    std::set<std::string> excluded;
    for (const auto& id : excluding) {
        excluded.insert(normalisedID(id));
    }
    // Points into `stored`, which must stay unchanged during the call. When two stored scans
    // normalise to the same ID, the first one is kept.
    std::map<std::string, const CleanupStoredScan*> kept;
    for (const auto& scan : stored) {
        kept.try_emplace(normalisedID(scan.scanID), &scan);
    }
    // Held to the end, so `offered` writes to the sinks under the lock; a sink that called back
    // into the ledger would wait on it.
    auto guard = lock_.lock();
    std::vector<Offered> offered;
    for (const auto& entry : freshEntriesLocked(now)) {
        if (excluded.contains(entry.scanID)) {
            continue;
        }
        const auto found = kept.find(entry.scanID);
        if (auto offer = this->offered(entry, found == kept.end() ? nullptr : found->second, now)) {
            offered.push_back(std::move(*offer));
        }
    }
    // Stable, so offers that `precedes` does not tell apart stay in the order of
    // `freshEntriesLocked`. The byte figure beside each candidate is dropped after this sort.
    std::stable_sort(offered.begin(), offered.end(), CleanupOfferCandidate::precedes);
    std::vector<CleanupOfferCandidate> candidates;
    candidates.reserve(offered.size());
    for (auto& offer : offered) {
        candidates.push_back(std::move(offer.candidate));
    }
    return candidates;
}

std::map<std::string, Entry> CleanupScanLedger::entries() {
    auto guard = lock_.lock();
    // A copy, which may still hold entries that are no longer current.
    return entries_;
}

} // namespace CapabilityFront
