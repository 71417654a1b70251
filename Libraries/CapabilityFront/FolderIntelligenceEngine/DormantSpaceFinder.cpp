/*
 * Picks out folders whose files have not changed for 180 days and that show no recent activity,
 * then describes the ten largest and sums up the rest. find gathers dormant folders of any size,
 * lets collapse put a parent in place of its dormant children, applies the size minimum, sorts,
 * and passes the largest to describeCandidate. The internal steps hand around pointers into the
 * caller's overview or folder list, so these must stay alive and unchanged until the result is
 * built. No state is kept between calls, and the caller supplies the current time.
 */
#include <CapabilityFront/FolderIntelligenceEngine/DormantSpaceFinder.hpp>

#include <CapabilityFront/FolderIntelligenceEngine/FolderDescriber.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/FolderRule.hpp>
#include <CapabilityFront/SaturatingSum.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Foundation/ValueEquality.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace CapabilityFront {

using FolderInsightServiceAPI::IndexOverview;
using FolderInsightServiceAPI::OverviewFolder;
using FolderInsightServiceAPI::OverviewParent;
using Platform::Foundation::Date;
using Platform::Foundation::valuesEqual;
namespace Unicode = Platform::Foundation::Unicode;

DormantFolder::Subfolders::Subfolders(std::ptrdiff_t dormant, std::ptrdiff_t total)
    : dormant_(dormant), total_(total) {}

bool operator==(const DormantFolder::Subfolders& a, const DormantFolder::Subfolders& b) {
    return valuesEqual(a.dormant_, b.dormant_) && valuesEqual(a.total_, b.total_);
}

DormantFolder::DormantFolder(std::string folderID, std::string name, std::optional<std::string> parentName,
                             std::int64_t sizeBytes, std::ptrdiff_t fileCount, std::ptrdiff_t quietDays,
                             std::string quietWords, std::optional<std::string> kind, std::optional<Owner> owner,
                             Confidence confidence, std::vector<RelatedTool> relatedTools,
                             std::optional<Subfolders> subfolders)
    : folderID_(std::move(folderID)), name_(std::move(name)), parentName_(std::move(parentName)), sizeBytes_(sizeBytes),
      fileCount_(fileCount), quietDays_(quietDays), quietWords_(std::move(quietWords)), kind_(std::move(kind)),
      owner_(std::move(owner)), confidence_(confidence), relatedTools_(std::move(relatedTools)),
      subfolders_(std::move(subfolders)) {}

// All twelve fields take part, derived ones such as quietWords included. A field added to the
// class has to be added here too, or folders that differ only in it would compare equal.
bool operator==(const DormantFolder& a, const DormantFolder& b) {
    return valuesEqual(a.folderID_, b.folderID_) && valuesEqual(a.name_, b.name_) &&
           valuesEqual(a.parentName_, b.parentName_) && valuesEqual(a.sizeBytes_, b.sizeBytes_) &&
           valuesEqual(a.fileCount_, b.fileCount_) && valuesEqual(a.quietDays_, b.quietDays_) &&
           valuesEqual(a.quietWords_, b.quietWords_) && valuesEqual(a.kind_, b.kind_) &&
           valuesEqual(a.owner_, b.owner_) && valuesEqual(a.confidence_, b.confidence_) &&
           valuesEqual(a.relatedTools_, b.relatedTools_) && valuesEqual(a.subfolders_, b.subfolders_);
}

// The figures are stored as given, with no check that they agree. It is find that makes
// folders.size() plus otherCount equal totalCount.
DormantSpace::DormantSpace(std::vector<DormantFolder> folders, std::ptrdiff_t otherCount, std::int64_t otherSizeBytes,
                           std::ptrdiff_t totalCount, std::int64_t totalSizeBytes, std::int64_t coveredSizeBytes,
                           std::int64_t uncountedSizeBytes, std::optional<std::ptrdiff_t> observedDays,
                           std::optional<std::string> observedWords)
    : folders_(std::move(folders)), otherCount_(otherCount), otherSizeBytes_(otherSizeBytes), totalCount_(totalCount),
      totalSizeBytes_(totalSizeBytes), coveredSizeBytes_(coveredSizeBytes), uncountedSizeBytes_(uncountedSizeBytes),
      observedDays_(std::move(observedDays)), observedWords_(std::move(observedWords)) {}

bool operator==(const DormantSpace& a, const DormantSpace& b) {
    return valuesEqual(a.folders_, b.folders_) && valuesEqual(a.otherCount_, b.otherCount_) &&
           valuesEqual(a.otherSizeBytes_, b.otherSizeBytes_) && valuesEqual(a.totalCount_, b.totalCount_) &&
           valuesEqual(a.totalSizeBytes_, b.totalSizeBytes_) && valuesEqual(a.coveredSizeBytes_, b.coveredSizeBytes_) &&
           valuesEqual(a.uncountedSizeBytes_, b.uncountedSizeBytes_) && valuesEqual(a.observedDays_, b.observedDays_) &&
           valuesEqual(a.observedWords_, b.observedWords_);
}

namespace DormantSpaceFinder {
namespace {

constexpr double secondsPerDay = 86'400;
constexpr double quietFileSeconds = quietFileDays * secondsPerDay; // 15,552,000
// Used both for recorded activity in quietLongEnough and for the coldness limit in
// quietConfidence, so a change to activityDays moves both.
constexpr double inactiveSeconds = activityDays * secondsPerDay;   // 7,776,000

using Folders = std::vector<const OverviewFolder*>;

// Holds borrowed pointers and must not outlive the overview or folder list they point into; copied
// turns it into values of their own.
struct Collapsed {
    const OverviewParent* parent;
    Folders children;
};

// One row of the ranking in find. folders holds at least one element, which describeCandidate
// relies on.
struct Entry {
    const OverviewParent* parent; // null for a single folder
    Folders folders;
    std::int64_t sizeBytes;
};

// Keys are views that own no text, so the strings behind them must outlive the map or set.
template <typename Value>
using TextMap = std::unordered_map<std::string_view, Value, Unicode::CanonicalHash, Unicode::CanonicalEqual>;
using TextSet = std::unordered_set<std::string_view, Unicode::CanonicalHash, Unicode::CanonicalEqual>;

// A missing date counts as quiet. The two limits differ at the edge: a file changed exactly 180
// days ago passes, while activity exactly 90 days ago does not. A date after now gives a negative
// interval and fails.
bool quietLongEnough(const std::optional<Date>& newestFile, const std::optional<Date>& lastActivity, Date now) {
    return (!newestFile || now.timeIntervalSince(*newestFile) >= quietFileSeconds) &&
           (!lastActivity || now.timeIntervalSince(*lastActivity) > inactiveSeconds);
}

// Groups the dormant folders by parent ID, then walks the overview's parents, which sets the order
// of the result. Folders without a parent ID join no group, and a group whose parent is not in the
// overview is ignored, so find lists its folders singly.
std::vector<Collapsed> collapse(const IndexOverview& overview, const Folders& dormant, Date now) {
    TextMap<Folders> groups;
    for (const auto* folder : dormant) {
        if (folder->parentFolderID()) {
            groups[*folder->parentFolderID()].push_back(folder);
        }
    }
    std::vector<Collapsed> kept;
    for (const auto& parent : overview.parents()) {
        const auto group = groups.find(parent.folderID());
        if (group == groups.end()) {
            continue;
        }
        // Doubling avoids a division that would round: with 5 children, 3 dormant ones pass (5 <
        // 6), while 2 out of 4 do not (4 < 4 is false).
        const auto dormantChildren = static_cast<std::ptrdiff_t>(group->second.size());
        // More than half of its children must be dormant, and the parent itself quiet.
        if (parent.childCount() < 2 * dormantChildren && parent.ownEvents() == 0 &&
            quietLongEnough(parent.ownNewestFileModifiedAt(), parent.ownLastActivityAt(), now)) {
            kept.push_back({&parent, group->second});
        }
    }
    return kept;
}

// The minimum is 0 because small children still count towards the majority in collapse; find
// filters by size afterwards.
Folders dormantAtAnySize(const IndexOverview& overview, Date now) {
    Folders dormant;
    for (const auto& folder : overview.folders()) {
        if (isDormant(folder, 0, now)) {
            dormant.push_back(&folder);
        }
    }
    return dormant;
}

std::vector<CollapsedParent> copied(const std::vector<Collapsed>& collapsed) {
    std::vector<CollapsedParent> pairs;
    pairs.reserve(collapsed.size());
    for (const auto& [parent, children] : collapsed) {
        std::vector<OverviewFolder> folders;
        folders.reserve(children.size());
        for (const auto* child : children) {
            folders.push_back(*child);
        }
        pairs.emplace_back(*parent, std::move(folders));
    }
    return pairs;
}

// Without a coldness value, or with a stale prediction, the answer is fairlySure. A fresh value of
// at least 90 days backs the quiet claim and gives sure; a shorter one speaks against it and gives
// unsure.
Confidence quietConfidence(const OverviewFolder& folder, double observedSeconds) {
    Confidence confidence = Confidence::fairlySure;
    if (folder.coldness() && !folder.isPredictionStale()) {
        confidence = *folder.coldness() >= inactiveSeconds ? Confidence::sure : Confidence::unsure;
    }
    // A short observation lowers sure but leaves the other levels alone. A coldness of 100 days is
    // 8,640,000 seconds, above 7,776,000, so it gives sure, yet only fairlySure after 20 observed
    // days.
    if (observedSeconds / secondsPerDay <= 30 && confidence == Confidence::sure) {
        confidence = Confidence::fairlySure;
    }
    return confidence;
}

/// The value every folder gives, or none when two differ.
template <typename Value, typename Map> std::optional<Value> shared(const Folders& folders, Map map) {
    // folders must not be empty, since front() on an empty vector is undefined. A single folder
    // yields its own value.
    auto first = map(*folders.front());
    for (std::size_t index = 1; index < folders.size(); ++index) {
        if (!valuesEqual(map(*folders[index]), first)) {
            return std::nullopt;
        }
    }
    return first;
}

// With a parent, the ID and name come from it, while size, file count, confidence, kind, owner and
// tools are worked out from folders alone.
DormantFolder describeCandidate(const OverviewParent* parent, const Folders& folders, bool showsParentName, Date now,
                                double observedSeconds) {
    const OverviewFolder& first = *folders.front();
    std::int64_t sizeBytes = 0;
    std::ptrdiff_t fileCount = 0;
    // The latest file change as seconds, -infinity while none is known.
    double latest = -std::numeric_limits<double>::infinity();
    // The parent's own files count towards the last change, though not towards the size; otherwise
    // the candidate could seem quiet for longer than it has been.
    if (parent != nullptr && parent->ownNewestFileModifiedAt()) {
        latest = parent->ownNewestFileModifiedAt()->timeIntervalSinceReferenceDate();
    }
    // Starting at sure has no effect on leastSure, so the result is the weakest level among the
    // folders.
    Confidence confidence = Confidence::sure;
    for (const auto* folder : folders) {
        sizeBytes = saturatingSum(sizeBytes, folder->totalSizeBytes());
        fileCount = saturatingSum(fileCount, folder->fileCount());
        if (const auto& newest = folder->newestFileModifiedAt()) {
            latest = std::max(latest, newest->timeIntervalSinceReferenceDate());
        }
        confidence = leastSure(confidence, quietConfidence(*folder, observedSeconds));
    }
    // With no known date, latest is still infinite and quiet becomes 0. The negated test that
    // follows catches NaN as well as a change dated after now, so the later cast to whole days
    // starts from 0 or more.
    double quiet = std::isinf(latest) ? 0 : now.timeIntervalSince(Date(latest));
    if (!(quiet > 0)) {
        quiet = 0;
    }

    // Value is itself an optional, so the result is nested: the outer one is empty when folders
    // differ, the inner one when they agree on having no words. value_or(std::nullopt) in the
    // return statement turns both into none.
    auto kind = shared<std::optional<std::string>>(
        folders, [](const OverviewFolder& folder) { return FolderDescriber::archetypeWords(folder.archetypeName()); });
    auto owner = shared<std::optional<Owner>>(
        folders, [](const OverviewFolder& folder) { return Owner::fromPrediction(folder.owner()); });

    // Intersects the tool lists, keeping the first folder's order. RelatedTool's operator== does
    // the matching, so the reason must agree as well as the target.
    auto tools = FolderRule::relatedTools(FolderRule::facts(first));
    for (std::size_t index = 1; index < folders.size() && !tools.empty(); ++index) {
        const auto others = FolderRule::relatedTools(FolderRule::facts(*folders[index]));
        std::erase_if(tools, [&](const RelatedTool& tool) {
            return std::find(others.begin(), others.end(), tool) == others.end();
        });
    }

    std::optional<DormantFolder::Subfolders> subfolders;
    if (parent != nullptr) {
        subfolders.emplace(static_cast<std::ptrdiff_t>(folders.size()), parent->childCount());
    }
    std::optional<std::string> parentName;
    if (showsParentName) {
        parentName = parent != nullptr ? parent->parentName() : first.parentName();
    }
    // Whole days are cut off while the words are rounded: 200.9 quiet days give 200 and, as 200.9
    // / 30 is about 6.7, "about 7 months".
    return DormantFolder(parent != nullptr ? parent->folderID() : first.folderID(),
                         parent != nullptr ? parent->displayName() : first.displayName(), std::move(parentName),
                         sizeBytes, fileCount, static_cast<std::ptrdiff_t>(quiet / secondsPerDay),
                         FolderDescriber::durationWords(quiet), kind.value_or(std::nullopt),
                         owner.value_or(std::nullopt), confidence, std::move(tools), subfolders);
}

} // namespace

// A newest file date is demanded here because quietLongEnough would let a missing one pass.
bool isDormant(const OverviewFolder& folder, std::int64_t minimumSizeBytes, Date now) {
    return folder.fileCount() > 0 && folder.totalSizeBytes() >= minimumSizeBytes &&
           folder.newestFileModifiedAt().has_value() && folder.activity().events() == 0 &&
           quietLongEnough(folder.newestFileModifiedAt(), folder.lastActivityAt(), now);
}

// dormantFolders is taken as given and not tested again with isDormant; only the parents are
// checked.
std::vector<CollapsedParent> collapsedParents(const IndexOverview& overview,
                                              const std::vector<OverviewFolder>& dormantFolders, Date now) {
    Folders dormant;
    dormant.reserve(dormantFolders.size());
    for (const auto& folder : dormantFolders) {
        dormant.push_back(&folder);
    }
    return copied(collapse(overview, dormant, now));
}

std::vector<CollapsedParent> dormantParents(const IndexOverview& overview, Date now) {
    return copied(collapse(overview, dormantAtAnySize(overview, now), now));
}

// candidate.folders must not be empty, as describeCandidate reads its first element.
DormantFolder dormantFolder(const Candidate& candidate, bool showsParentName, Date now, double observedSeconds) {
    Folders folders;
    for (const auto& folder : candidate.folders) {
        folders.push_back(&folder);
    }
    return describeCandidate(candidate.parent ? &*candidate.parent : nullptr, folders, showsParentName, now,
                             observedSeconds);
}

DormantSpace find(const IndexOverview& overview, std::int64_t minimumSizeBytes, Date now) {
    // Ends up 0 when the start of observation is unknown or lies after now, which quietConfidence
    // treats as a short observation.
    double observed = overview.observedSince() ? now.timeIntervalSince(*overview.observedSince()) : 0;
    if (!(observed > 0)) {
        observed = 0;
    }
    const Folders dormant = dormantAtAnySize(overview, now);
    const auto collapsed = collapse(overview, dormant, now);

    std::vector<Entry> entries;
    TextSet collapsedIDs;
    for (const auto& [parent, children] : collapsed) {
        collapsedIDs.insert(parent->folderID());
        entries.push_back({parent, children, 0});
    }
    // Children of a collapsed parent are left out here, or their sizes would be counted twice.
    for (const auto* folder : dormant) {
        if (!folder->parentFolderID() || !collapsedIDs.contains(*folder->parentFolderID())) {
            entries.push_back({nullptr, {folder}, 0});
        }
    }
    for (auto& entry : entries) {
        for (const auto* folder : entry.folders) {
            entry.sizeBytes = saturatingSum(entry.sizeBytes, folder->totalSizeBytes());
        }
    }
    // The minimum applies to whole candidates: small dormant children can add up to a large parent.
    std::erase_if(entries, [&](const Entry& entry) { return entry.sizeBytes < minimumSizeBytes; });
    // Candidates of equal size keep their insertion order: collapsed parents first, then single
    // folders in the overview's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.sizeBytes > b.sizeBytes; });

    const std::size_t listed = std::min<std::size_t>(entries.size(), 10);
    // The reference return type matters: a deduced one would copy the string and leave nameCounts
    // with views of a destroyed temporary.
    const auto nameOf = [](const Entry& entry) -> const std::string& {
        return entry.parent != nullptr ? entry.parent->displayName() : entry.folders.front()->displayName();
    };
    // Only listed rows are counted, so a namesake beyond the tenth does not make a parent name
    // appear.
    TextMap<int> nameCounts;
    for (std::size_t index = 0; index < listed; ++index) {
        ++nameCounts[nameOf(entries[index])];
    }
    std::vector<DormantFolder> folders;
    folders.reserve(listed);
    for (std::size_t index = 0; index < listed; ++index) {
        const auto& entry = entries[index];
        folders.push_back(
            describeCandidate(entry.parent, entry.folders, nameCounts[nameOf(entry)] >= 2, now, observed));
    }

    std::int64_t totalSizeBytes = 0;
    std::int64_t otherSizeBytes = 0;
    // 13 candidates give 10 listed rows, an otherCount of 3 and a totalCount of 13.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        totalSizeBytes = saturatingSum(totalSizeBytes, entries[index].sizeBytes);
        if (index >= 10) {
            otherSizeBytes = saturatingSum(otherSizeBytes, entries[index].sizeBytes);
        }
    }
    const auto count = static_cast<std::ptrdiff_t>(entries.size());
    std::optional<std::ptrdiff_t> observedDays;
    std::optional<std::string> observedWords;
    // Leaving both empty keeps an unknown start of observation apart from 0 observed days.
    if (overview.observedSince()) {
        observedDays = static_cast<std::ptrdiff_t>(observed / secondsPerDay);
        observedWords = FolderDescriber::durationWords(observed);
    }
    return DormantSpace(std::move(folders), std::max<std::ptrdiff_t>(count - 10, 0), otherSizeBytes, count,
                        totalSizeBytes, overview.coveredSizeBytes(), overview.uncountedSizeBytes(), observedDays,
                        std::move(observedWords));
}

} // namespace DormantSpaceFinder
} // namespace CapabilityFront
