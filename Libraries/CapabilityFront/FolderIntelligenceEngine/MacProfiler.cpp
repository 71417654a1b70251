/*
 * Turns an index overview into a space profile and answers which folders lie behind a group or a
 * parent folder. Profiling first picks one grouping for the whole overview, then buckets folders
 * by group key and by confident app owner, sorts both by size and cuts the lists, adding the rest
 * to remainder totals. The lookup by group repeats the same grouping and key steps, so it agrees
 * with a profile made from the same overview and time. Intermediate buckets hold views and
 * pointers into the overview, which must stay alive until the owning results are built.
 */
#include <CapabilityFront/FolderIntelligenceEngine/MacProfiler.hpp>

#include <CapabilityFront/FolderIntelligenceEngine/DormantSpaceFinder.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/FolderDescriber.hpp>
#include <Platform/Foundation/ValueEquality.hpp>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace CapabilityFront {

using FolderInsightServiceAPI::FileTypeCounts;
using FolderInsightServiceAPI::IndexOverview;
using FolderInsightServiceAPI::OverviewFolder;
using FolderInsightServiceAPI::OverviewParent;
using Platform::Foundation::Date;
using Platform::Foundation::valuesEqual;
namespace Unicode = Platform::Foundation::Unicode;

MacProfile::GroupFolder::GroupFolder(std::string folderID, std::string name, std::string parentName,
                                     std::int64_t sizeBytes, std::optional<std::ptrdiff_t> quietDays,
                                     std::optional<std::string> quietWords, std::optional<Owner> owner)
    : folderID_(std::move(folderID)), name_(std::move(name)), parentName_(std::move(parentName)), sizeBytes_(sizeBytes),
      quietDays_(std::move(quietDays)), quietWords_(std::move(quietWords)), owner_(std::move(owner)) {}

// Compares field by field; a new field must be added here by hand. The other comparisons below
// work the same way.
bool operator==(const MacProfile::GroupFolder& a, const MacProfile::GroupFolder& b) {
    return valuesEqual(a.folderID_, b.folderID_) && valuesEqual(a.name_, b.name_) &&
           valuesEqual(a.parentName_, b.parentName_) && valuesEqual(a.sizeBytes_, b.sizeBytes_) &&
           valuesEqual(a.quietDays_, b.quietDays_) && valuesEqual(a.quietWords_, b.quietWords_) &&
           valuesEqual(a.owner_, b.owner_);
}

MacProfile::SpaceGroup::SpaceGroup(std::string key, std::string words, std::int64_t sizeBytes,
                                   std::ptrdiff_t folderCount, std::vector<GroupFolder> folders)
    : key_(std::move(key)), words_(std::move(words)), sizeBytes_(sizeBytes), folderCount_(folderCount),
      folders_(std::move(folders)) {}

// Includes the listed folders in their order, so equal totals with a different listing are not
// equal.
bool operator==(const MacProfile::SpaceGroup& a, const MacProfile::SpaceGroup& b) {
    return valuesEqual(a.key_, b.key_) && valuesEqual(a.words_, b.words_) && valuesEqual(a.sizeBytes_, b.sizeBytes_) &&
           valuesEqual(a.folderCount_, b.folderCount_) && valuesEqual(a.folders_, b.folders_);
}

MacProfile::AppSpace::AppSpace(std::string bundleID, std::int64_t sizeBytes, std::ptrdiff_t folderCount)
    : bundleID_(std::move(bundleID)), sizeBytes_(sizeBytes), folderCount_(folderCount) {}

bool operator==(const MacProfile::AppSpace& a, const MacProfile::AppSpace& b) {
    return valuesEqual(a.bundleID_, b.bundleID_) && valuesEqual(a.sizeBytes_, b.sizeBytes_) &&
           valuesEqual(a.folderCount_, b.folderCount_);
}

MacProfile::MacProfile(Grouping grouping, std::vector<SpaceGroup> groups, std::ptrdiff_t otherGroupCount,
                       std::int64_t otherGroupSizeBytes, std::vector<AppSpace> apps, std::ptrdiff_t otherAppCount,
                       std::int64_t otherAppSizeBytes, FolderInsightServiceAPI::FileTypeCounts fileTypes,
                       std::optional<std::string> typeWords, std::int64_t coveredSizeBytes,
                       std::ptrdiff_t coveredFileCount, std::int64_t uncountedSizeBytes,
                       std::optional<std::ptrdiff_t> observedDays, std::optional<std::string> observedWords,
                       DormantSpace dormant)
    : grouping_(grouping), groups_(std::move(groups)), otherGroupCount_(otherGroupCount),
      otherGroupSizeBytes_(otherGroupSizeBytes), apps_(std::move(apps)), otherAppCount_(otherAppCount),
      otherAppSizeBytes_(otherAppSizeBytes), fileTypes_(std::move(fileTypes)), typeWords_(std::move(typeWords)),
      coveredSizeBytes_(coveredSizeBytes), coveredFileCount_(coveredFileCount), uncountedSizeBytes_(uncountedSizeBytes),
      observedDays_(std::move(observedDays)), observedWords_(std::move(observedWords)), dormant_(std::move(dormant)) {}

// Covers the remainder totals as well as the lists, so a change among groups or apps too small to
// be listed can still make two profiles differ.
bool operator==(const MacProfile& a, const MacProfile& b) {
    return valuesEqual(a.grouping_, b.grouping_) && valuesEqual(a.groups_, b.groups_) &&
           valuesEqual(a.otherGroupCount_, b.otherGroupCount_) &&
           valuesEqual(a.otherGroupSizeBytes_, b.otherGroupSizeBytes_) && valuesEqual(a.apps_, b.apps_) &&
           valuesEqual(a.otherAppCount_, b.otherAppCount_) && valuesEqual(a.otherAppSizeBytes_, b.otherAppSizeBytes_) &&
           valuesEqual(a.fileTypes_, b.fileTypes_) && valuesEqual(a.typeWords_, b.typeWords_) &&
           valuesEqual(a.coveredSizeBytes_, b.coveredSizeBytes_) &&
           valuesEqual(a.coveredFileCount_, b.coveredFileCount_) &&
           valuesEqual(a.uncountedSizeBytes_, b.uncountedSizeBytes_) && valuesEqual(a.observedDays_, b.observedDays_) &&
           valuesEqual(a.observedWords_, b.observedWords_) && valuesEqual(a.dormant_, b.dormant_);
}

namespace MacProfiler {
namespace {

constexpr double secondsPerDay = 86'400;
constexpr std::size_t listedGroups = 10;
constexpr std::size_t listedGroupFolders = 10;
constexpr std::size_t listedApps = 5;
// Must be one of the describer's archetype keys, because its words are dereferenced without a
// check when a group key is made.
constexpr std::string_view dormantKey = "dormant_store";

// Both members are views, so a key is valid only as long as the strings it points to.
struct GroupKey {
    std::string_view key;
    std::string_view words;
};

// One folder with a known archetype is enough to group the whole overview by kind. Archetype names
// the describer has no words for do not count, and an empty overview falls back to file types.
MacProfile::Grouping groupingOf(const IndexOverview& overview) {
    for (const auto& folder : overview.folders()) {
        if (folder.archetypeName() && FolderDescriber::archetypeWords(std::string_view(*folder.archetypeName()))) {
            return MacProfile::Grouping::folderKind;
        }
    }
    return MacProfile::Grouping::fileType;
}

// Gives a folder exactly one key, so a folder's bytes are counted in one group only. When grouping
// by file type no dormancy test is made.
GroupKey groupKey(const OverviewFolder& folder, MacProfile::Grouping grouping, Date now) {
    if (grouping == MacProfile::Grouping::fileType) {
        // No value here means no file is counted for the folder, which leads to the "unknown"
        // group.
        if (const auto type = FolderDescriber::mainFileType(folder.fileTypes())) {
            return {type->key, type->words};
        }
        return {"unknown", "type not known"};
    }
    // The dormant test comes first: a dormant folder counts as dormant whatever kind was predicted.
    if (DormantSpaceFinder::isDormant(folder, 0, now)) {
        return {dormantKey, *FolderDescriber::archetypeWords(dormantKey)};
    }
    if (folder.archetypeName()) {
        const std::string_view name = *folder.archetypeName();
        if (const auto words = FolderDescriber::archetypeWords(name)) {
            return {name, *words};
        }
    }
    // Reached both without an archetype and with one that has no words, so an unfamiliar name does
    // not open a group of its own.
    return {"unknown", "kind not known"};
}

// Seconds from the given date to now, with a date in the future counted as zero; a missing date
// stays missing instead of becoming zero.
std::optional<double> nonNegativeSpan(const std::optional<Date>& since, Date now) {
    if (!since) {
        return std::nullopt;
    }
    const double span = now.timeIntervalSince(*since);
    // The comparison is false for NaN too, so that also yields 0 and the later cast to whole days
    // gets a usable number.
    return span > 0 ? span : 0;
}

MacProfile::GroupFolder groupFolder(const OverviewFolder& folder, Date now) {
    std::optional<std::ptrdiff_t> quietDays;
    std::optional<std::string> quietWords;
    if (const auto quiet = nonNegativeSpan(folder.newestFileModifiedAt(), now)) {
        // The cast drops the fraction: 129,600 seconds are 1.5 days and give 1. The words are made
        // from the full seconds, not from the rounded days.
        quietDays = static_cast<std::ptrdiff_t>(*quiet / secondsPerDay);
        quietWords = FolderDescriber::durationWords(*quiet);
    }
    return MacProfile::GroupFolder(folder.folderID(), folder.displayName(), folder.parentName(),
                                   folder.totalSizeBytes(), quietDays, std::move(quietWords),
                                   Owner::fromPrediction(folder.owner()));
}

// Returns a new value with the ten counts added pairwise. The arguments go by position, so their
// order must stay that of the FileTypeCounts constructor.
FileTypeCounts sum(const FileTypeCounts& a, const FileTypeCounts& b) {
    return FileTypeCounts(a.code() + b.code(), a.document() + b.document(), a.image() + b.image(),
                          a.video() + b.video(), a.audio() + b.audio(), a.text() + b.text(),
                          a.compressed() + b.compressed(), a.system() + b.system(), a.app() + b.app(),
                          a.other() + b.other());
}

// A bucket while grouping. The folder pointers refer to the overview's own entries and keep the
// overview order.
struct Group {
    GroupKey key;
    std::vector<const OverviewFolder*> folders;
    std::int64_t sizeBytes = 0;
};

// The identifier is kept as first met for output; the composed form exists only to break ties in
// sorting.
struct App {
    std::string_view bundleID;
    std::string sortKey; // NFC, compared by code point
    std::int64_t sizeBytes = 0;
    std::ptrdiff_t folderCount = 0;
};

// Buckets the folders by key, sorts the buckets by size and converts the first ten into owned
// results. The two reference parameters are outputs and are reset here, so earlier values in them
// do not matter.
std::vector<MacProfile::SpaceGroup> spaceGroups(const IndexOverview& overview, MacProfile::Grouping grouping, Date now,
                                                std::ptrdiff_t& otherCount, std::int64_t& otherSizeBytes) {
    std::vector<Group> groups;
    std::unordered_map<std::string_view, std::size_t> groupOf;
    for (const auto& folder : overview.folders()) {
        const auto key = groupKey(folder, grouping, now);
        // The current vector size is the index the new group will get. If the key exists already,
        // nothing is inserted and the slot holds the older index.
        const auto [slot, inserted] = groupOf.try_emplace(key.key, groups.size());
        if (inserted) {
            groups.push_back({key, {}, 0});
        }
        // Looked up only after the possible push_back, which may move the elements and would leave
        // an earlier reference dangling.
        auto& group = groups[slot->second];
        group.folders.push_back(&folder);
        group.sizeBytes += folder.totalSizeBytes();
    }
    // Sorting makes the indexes in the map stale, so the map must not be used from here on. Keys
    // are unique among groups, so breaking size ties by key gives one fixed order.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.sizeBytes != b.sizeBytes ? a.sizeBytes > b.sizeBytes : a.key.key < b.key.key;
    });

    std::vector<MacProfile::SpaceGroup> result;
    otherCount = 0;
    otherSizeBytes = 0;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        auto& group = groups[index];
        // With 12 groups, indexes 10 and 11 land here: the count becomes 2 and their bytes are
        // summed. Because of the sort these are the smallest groups.
        if (index >= listedGroups) {
            ++otherCount;
            otherSizeBytes += group.sizeBytes;
            continue;
        }
        std::vector<MacProfile::GroupFolder> listed;
        // The dormant group keeps its size and folder count but gets no folder list.
        if (group.key.key != dormantKey) {
            // The list is in overview order, so a stable sort keeps equal sizes in that order.
            auto largest = group.folders;
            std::stable_sort(largest.begin(), largest.end(), [](const OverviewFolder* a, const OverviewFolder* b) {
                return a->totalSizeBytes() > b->totalSizeBytes();
            });
            for (std::size_t at = 0; at < std::min(largest.size(), listedGroupFolders); ++at) {
                listed.push_back(groupFolder(*largest[at], now));
            }
        }
        // The views are copied into strings here, so the result no longer depends on the overview.
        // The count is taken from the whole bucket, not from the listed part.
        result.emplace_back(std::string(group.key.key), std::string(group.key.words), group.sizeBytes,
                            static_cast<std::ptrdiff_t>(group.folders.size()), std::move(listed));
    }
    return result;
}

// Works like the grouping above, but leaves out folders whose owner is not an app or is too
// uncertain; those are in neither the list nor the remainder.
std::vector<MacProfile::AppSpace> appSpaces(const IndexOverview& overview, std::ptrdiff_t& otherCount,
                                            std::int64_t& otherSizeBytes) {
    using Predicted = FolderInsightServiceAPI::FolderPrediction::Owner;
    std::vector<App> apps;
    // Hash and equality both go by canonical equivalence and have to be changed together.
    // Identifiers that differ only in how an accented letter is encoded then fall into one app.
    std::unordered_map<std::string_view, std::size_t, Unicode::CanonicalHash, Unicode::CanonicalEqual> appOf;
    for (const auto& folder : overview.folders()) {
        const auto* app = folder.owner() ? std::get_if<Predicted::App>(&folder.owner()->value()) : nullptr;
        // The negated comparison also rejects a NaN probability. Exactly 0.95 is accepted, 0.94 is
        // not.
        if (app == nullptr || !(app->probability >= 0.95)) {
            continue;
        }
        const auto [slot, inserted] = appOf.try_emplace(app->bundleID, apps.size());
        if (inserted) {
            apps.push_back({app->bundleID, Unicode::canonicalComposition(app->bundleID), 0, 0});
        }
        apps[slot->second].sizeBytes += folder.totalSizeBytes();
        ++apps[slot->second].folderCount;
    }
    // Equivalent identifiers were merged before, so two entries cannot share a sort key and the
    // order does not depend on the input order.
    std::sort(apps.begin(), apps.end(), [](const App& a, const App& b) {
        return a.sizeBytes != b.sizeBytes ? a.sizeBytes > b.sizeBytes : a.sortKey < b.sortKey;
    });
    std::vector<MacProfile::AppSpace> result;
    otherCount = 0;
    otherSizeBytes = 0;
    for (std::size_t index = 0; index < apps.size(); ++index) {
        // Seven apps give five entries and a remainder of 2 with the bytes of the two smallest.
        if (index >= listedApps) {
            ++otherCount;
            otherSizeBytes += apps[index].sizeBytes;
        } else {
            result.emplace_back(std::string(apps[index].bundleID), apps[index].sizeBytes, apps[index].folderCount);
        }
    }
    return result;
}

} // namespace

// The minimum size reaches only the dormant finder. Grouping runs its own dormancy test without
// it, so changing the minimum does not move folders between groups.
MacProfile profile(const IndexOverview& overview, std::int64_t dormantMinimumSizeBytes, Date now) {
    const auto grouping = groupingOf(overview);
    std::ptrdiff_t otherGroupCount = 0;
    std::int64_t otherGroupSizeBytes = 0;
    auto groups = spaceGroups(overview, grouping, now, otherGroupCount, otherGroupSizeBytes);
    std::ptrdiff_t otherAppCount = 0;
    std::int64_t otherAppSizeBytes = 0;
    auto apps = appSpaces(overview, otherAppCount, otherAppSizeBytes);

    // Starts from zero counts and goes over the overview's folders, not the groups, so folders in
    // groups that were cut from the list are included.
    FileTypeCounts fileTypes(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const auto& folder : overview.folders()) {
        fileTypes = sum(fileTypes, folder.fileTypes());
    }
    std::optional<std::ptrdiff_t> observedDays;
    std::optional<std::string> observedWords;
    // Without a start of observation both values stay absent; a start in the future gives zero
    // days.
    if (const auto observed = nonNegativeSpan(overview.observedSince(), now)) {
        observedDays = static_cast<std::ptrdiff_t>(*observed / secondsPerDay);
        observedWords = FolderDescriber::durationWords(*observed);
    }
    // Made before the call below, which moves the counts away; the order in which arguments are
    // evaluated is not fixed, so this must not be folded into it.
    auto typeWords = FolderDescriber::typeWords(fileTypes);
    return MacProfile(grouping, std::move(groups), otherGroupCount, otherGroupSizeBytes, std::move(apps), otherAppCount,
                      otherAppSizeBytes, std::move(fileTypes), std::move(typeWords), overview.coveredSizeBytes(),
                      overview.coveredFileCount(), overview.uncountedSizeBytes(), observedDays,
                      std::move(observedWords), DormantSpaceFinder::find(overview, dormantMinimumSizeBytes, now));
}

// Returns copies, in overview order, of the folders that are the given one or lie beneath it at
// any depth. It climbs from each folder through its parent links, so the cost grows with depth.
std::vector<OverviewFolder> leafFolders(std::string_view insideFolderID, const IndexOverview& overview) {
    std::unordered_map<std::string_view, const OverviewParent*, Unicode::CanonicalHash, Unicode::CanonicalEqual>
        parentOf;
    // The map keeps pointers to the overview's parents and is used only during this call.
    for (const auto& parent : overview.parents()) {
        parentOf.try_emplace(parent.folderID(), &parent); // the first of a repeated identifier wins
    }
    std::vector<OverviewFolder> included;
    std::vector<std::string_view> visited;
    for (const auto& folder : overview.folders()) {
        // A folder counts as inside itself, so asking for a leaf returns that leaf.
        bool inside = Unicode::equivalent(folder.folderID(), insideFolderID);
        visited.clear();
        // A pointer, so that the climb can move from link to link without copying the optional
        // strings. An empty link marks the top and ends the loop.
        const std::optional<std::string>* current = &folder.parentFolderID();
        while (!inside && current->has_value()) {
            const std::string_view id = **current;
            // Without this check, links such as A to B and B back to A would keep the loop
            // running: A and B are visited, and the second A stops it. The list is cleared for
            // each folder.
            if (std::any_of(visited.begin(), visited.end(),
                            [id](std::string_view seen) { return Unicode::equivalent(seen, id); })) {
                break; // a cycle of parent links
            }
            visited.push_back(id);
            // Tested before the parent lookup, so a folder is found inside the given one even if
            // that one has no parent entry of its own.
            if (Unicode::equivalent(id, insideFolderID)) {
                inside = true;
                break;
            }
            // A parent identifier without an entry ends the climb, and the folder is left out.
            const auto parent = parentOf.find(id);
            if (parent == parentOf.end()) {
                break;
            }
            current = &parent->second->parentFolderID();
        }
        if (inside) {
            included.push_back(folder);
        }
    }
    return included;
}

// Expands a set of covering folders into the identifiers of the leaves they stand for. An
// identifier may name a parent that dormancy collapsed, an ordinary parent or a leaf itself.
FolderIDs leafFolders(const std::vector<std::string>& covering, const IndexOverview& overview, Date now) {
    // Has to live until the end of the function, because the map below holds views and pointers
    // into it.
    const auto collapsed = DormantSpaceFinder::dormantParents(overview, now);
    std::unordered_map<std::string_view, const std::vector<OverviewFolder>*, Unicode::CanonicalHash,
                       Unicode::CanonicalEqual>
        childrenOf;
    // Bound by reference on purpose: with a copy, the stored address of the children would dangle
    // after each round.
    for (const auto& [parent, children] : collapsed) {
        childrenOf.try_emplace(parent.folderID(), &children);
    }
    FolderIDs ids;
    for (const auto& id : covering) {
        // For a collapsed parent only the children recorded with it are taken, not whatever else
        // the parent links would place beneath it.
        if (const auto children = childrenOf.find(id); children != childrenOf.end()) {
            for (const auto& child : *children->second) {
                ids.insert(child.folderID());
            }
        } else {
            // An identifier unknown to the overview matches nothing here and adds no entry.
            for (const auto& folder : leafFolders(std::string_view(id), overview)) {
                ids.insert(folder.folderID());
            }
        }
    }
    return ids;
}

// Finds the folders behind one group key by computing the keys afresh. Pass the same overview and
// time as for the profile, since dormancy depends on the time. The result is uncut and in overview
// order, and it covers groups the profile did not list as well as the dormant folders it lists
// none of.
std::vector<OverviewFolder> folders(std::string_view inGroup, const IndexOverview& overview, Date now) {
    const auto grouping = groupingOf(overview);
    std::vector<OverviewFolder> result;
    for (const auto& folder : overview.folders()) {
        // An exact comparison of the key, not of the words; a key that no folder has gives an
        // empty result.
        if (groupKey(folder, grouping, now).key == inGroup) {
            result.push_back(folder);
        }
    }
    return result;
}

} // namespace MacProfiler
} // namespace CapabilityFront
