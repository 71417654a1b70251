/*
 * Groups the folders of an index overview by the app that owns them and builds a footprint of the
 * ten largest owners, with totals for the rest. find() puts each folder in exactly one bucket: an
 * owner's entry, the system, or not sure. It then sizes and sorts the entries, counts the names of
 * the folders to be shown, and only then builds the owners, because whether a folder gets its
 * parent's name depends on all the shown names. The equality and hash of an owner's kind serve as
 * the grouping key. Until the result is built, folders are held as pointers into the overview,
 * which must stay alive that long.
 */
#include <CapabilityFront/FolderIntelligenceEngine/AppFootprintFinder.hpp>

#include <CapabilityFront/FolderIntelligenceEngine/FolderDescriber.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Foundation/ValueEquality.hpp>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace CapabilityFront {

using FolderInsightServiceAPI::IndexOverview;
using FolderInsightServiceAPI::OverviewFolder;
using Platform::Foundation::Date;
using Platform::Foundation::valuesEqual;
namespace Unicode = Platform::Foundation::Unicode;

const std::string& FootprintOwner::Kind::identifier() const {
    if (const auto* installed = std::get_if<InstalledApp>(&value_)) {
        return installed->bundleID;
    }
    // The variant has two cases, so whatever is not an installed app is a removed one here.
    return std::get<RemovedApp>(value_).ownerKey;
}

// Must agree with operator== below, because the grouping map in find() relies on both: kinds that
// compare equal have to hash alike. The case index is the seed, so one identifier as an installed
// and as a removed app normally gives two different hashes.
std::size_t FootprintOwner::Kind::hash() const {
    std::size_t seed = value_.index();
    seed = Unicode::hashCombine(seed, Unicode::canonicalHash(identifier()));
    if (const auto* removed = std::get_if<RemovedApp>(&value_)) {
        // The added 1 keeps a present name whose hash is 0 apart from an absent name.
        seed = Unicode::hashCombine(seed, removed->name ? Unicode::canonicalHash(*removed->name) + 1 : 0);
    }
    return seed;
}

bool operator==(const FootprintOwner::Kind& a, const FootprintOwner::Kind& b) {
    // Comparing the case first also makes the std::get below valid, since b then holds the same
    // case as a.
    if (a.value_.index() != b.value_.index() || !valuesEqual(a.identifier(), b.identifier())) {
        return false;
    }
    const auto* left = std::get_if<FootprintOwner::Kind::RemovedApp>(&a.value_);
    // A null left means both are installed apps, which have nothing beyond the identifier to
    // compare.
    return left == nullptr || valuesEqual(left->name, std::get<FootprintOwner::Kind::RemovedApp>(b.value_).name);
}

FootprintFolder::FootprintFolder(std::string folderID, std::string name, std::optional<std::string> parentName,
                                 std::int64_t sizeBytes, std::optional<std::string> kind)
    : folderID_(std::move(folderID)), name_(std::move(name)), parentName_(std::move(parentName)), sizeBytes_(sizeBytes),
      kind_(std::move(kind)) {}

// The members are listed by hand, here and in the other comparisons: a new member left out would
// let values that differ only in it compare equal.
bool operator==(const FootprintFolder& a, const FootprintFolder& b) {
    return valuesEqual(a.folderID_, b.folderID_) && valuesEqual(a.name_, b.name_) &&
           valuesEqual(a.parentName_, b.parentName_) && valuesEqual(a.sizeBytes_, b.sizeBytes_) &&
           valuesEqual(a.kind_, b.kind_);
}

FootprintOwner::FootprintOwner(Kind kind, std::int64_t sizeBytes, std::ptrdiff_t folderCount,
                               std::optional<Platform::Foundation::Date> lastActivityAt,
                               std::vector<FootprintFolder> largestFolders, std::vector<RelatedTool> relatedTools)
    : kind_(std::move(kind)), sizeBytes_(sizeBytes), folderCount_(folderCount),
      lastActivityAt_(std::move(lastActivityAt)), largestFolders_(std::move(largestFolders)),
      relatedTools_(std::move(relatedTools)) {}

bool operator==(const FootprintOwner& a, const FootprintOwner& b) {
    return valuesEqual(a.kind_, b.kind_) && valuesEqual(a.sizeBytes_, b.sizeBytes_) &&
           valuesEqual(a.folderCount_, b.folderCount_) && valuesEqual(a.lastActivityAt_, b.lastActivityAt_) &&
           valuesEqual(a.largestFolders_, b.largestFolders_) && valuesEqual(a.relatedTools_, b.relatedTools_);
}

FootprintTotal::FootprintTotal(std::ptrdiff_t folderCount, std::int64_t sizeBytes)
    : folderCount_(folderCount), sizeBytes_(sizeBytes) {}

bool operator==(const FootprintTotal& a, const FootprintTotal& b) {
    return valuesEqual(a.folderCount_, b.folderCount_) && valuesEqual(a.sizeBytes_, b.sizeBytes_);
}

AppFootprint::AppFootprint(std::vector<FootprintOwner> owners, std::ptrdiff_t otherOwnerCount,
                           std::int64_t otherOwnerSizeBytes, FootprintTotal macOS, FootprintTotal ownerNotSure,
                           std::int64_t coveredSizeBytes, std::int64_t uncountedSizeBytes)
    : owners_(std::move(owners)), otherOwnerCount_(otherOwnerCount), otherOwnerSizeBytes_(otherOwnerSizeBytes),
      macOS_(std::move(macOS)), ownerNotSure_(std::move(ownerNotSure)), coveredSizeBytes_(coveredSizeBytes),
      uncountedSizeBytes_(uncountedSizeBytes) {}

bool operator==(const AppFootprint& a, const AppFootprint& b) {
    return valuesEqual(a.owners_, b.owners_) && valuesEqual(a.otherOwnerCount_, b.otherOwnerCount_) &&
           valuesEqual(a.otherOwnerSizeBytes_, b.otherOwnerSizeBytes_) && valuesEqual(a.macOS_, b.macOS_) &&
           valuesEqual(a.ownerNotSure_, b.ownerNotSure_) && valuesEqual(a.coveredSizeBytes_, b.coveredSizeBytes_) &&
           valuesEqual(a.uncountedSizeBytes_, b.uncountedSizeBytes_);
}

namespace AppFootprintFinder {
namespace {

constexpr std::size_t longestRemovedAppName = 255;
// Used both when counting names and when building the shown folders; the two loops must cover the
// same folders.
constexpr std::size_t shownFoldersPerOwner = 3;
constexpr std::size_t listedOwners = 10;

struct KindHash {
    std::size_t operator()(const FootprintOwner::Kind& kind) const { return kind.hash(); }
};

// One owner while it is being collected. The size and the sort key stay unset until all folders
// are attributed.
struct Entry {
    FootprintOwner::Kind kind;
    std::vector<const OverviewFolder*> folders;
    std::int64_t sizeBytes = 0;
    std::string sortKey; // the identifier in NFC, compared by code point
};

// Count and summed size of a bucket; an empty bucket gives zero for both.
FootprintTotal total(const std::vector<const OverviewFolder*>& folders) {
    std::int64_t sizeBytes = 0;
    for (const auto* folder : folders) {
        sizeBytes += folder->totalSizeBytes();
    }
    return FootprintTotal(static_cast<std::ptrdiff_t>(folders.size()), sizeBytes);
}

// Spelled out as ranges so that the locale plays no part; the bytes of a non-ASCII UTF-8 character
// fall outside all of them.
bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

std::optional<std::string> removedAppName(std::string_view ownerKey) {
    // Every accepted character is ASCII, so bytes and characters count alike.
    if (ownerKey.empty() || ownerKey.size() > longestRemovedAppName) {
        return std::nullopt;
    }
    // Starts at one because a text without dots is a single piece. "com.example.app" ends with 3
    // pieces and a last length of 3 and is accepted; "app" ends with 1 piece and is refused.
    std::size_t pieces = 1;
    std::size_t pieceLength = 0;
    for (const char c : ownerKey) {
        if (c == '.') {
            // A dot with nothing before it is a leading dot or the second of two in a row, as in
            // "com..app".
            if (pieceLength == 0) {
                return std::nullopt;
            }
            ++pieces;
            pieceLength = 0;
        } else if (isNameCharacter(c)) {
            ++pieceLength;
        } else {
            return std::nullopt;
        }
    }
    // The last piece has no dot after it to check it, so a trailing dot as in "com.example." is
    // caught here.
    if (pieceLength == 0 || pieces < 2) {
        return std::nullopt;
    }
    return std::string(ownerKey);
}

AppFootprint find(const IndexOverview& overview) {
    using Predicted = FolderInsightServiceAPI::FolderPrediction::Owner;
    std::vector<Entry> entries;
    // Maps a kind to its position in entries; a position stays valid when the vector grows, where
    // a pointer would not. Sorting entries makes these positions stale, so the map is of use only
    // while folders are being attributed.
    std::unordered_map<FootprintOwner::Kind, std::size_t, KindHash> entryOf;
    std::vector<const OverviewFolder*> system;
    std::vector<const OverviewFolder*> notSure;

    const auto attribute = [&](FootprintOwner::Kind kind, const OverviewFolder& folder) {
        // The map copies kind as its key, which leaves the original free to be moved into the new
        // entry. The position passed is the one the push_back below fills.
        auto [slot, inserted] = entryOf.try_emplace(kind, entries.size());
        if (inserted) {
            entries.push_back({std::move(kind), {}, 0, {}});
        }
        entries[slot->second].folders.push_back(&folder);
    };
    for (const auto& folder : overview.folders()) {
        if (!folder.owner()) {
            notSure.push_back(&folder);
            continue;
        }
        // The cut-offs are inclusive; a score that is not a number fails them.
        std::visit(
            [&](const auto& owner) {
                using Case = std::decay_t<decltype(owner)>;
                if constexpr (std::is_same_v<Case, Predicted::App>) {
                    // A probability of 0.95 gives the folder to the app; 0.94 falls through to the
                    // not-sure bucket at the end of the visitor.
                    if (owner.probability >= 0.95) {
                        return attribute(FootprintOwner::Kind::installedApp(owner.bundleID), folder);
                    }
                } else if constexpr (std::is_same_v<Case, Predicted::RemovedApp>) {
                    if (owner.priorScore >= 0.9) {
                        // The name follows from the owner key alone, so equal keys give equal
                        // kinds and their folders meet in one entry.
                        return attribute(
                            FootprintOwner::Kind::removedApp(owner.ownerKey, removedAppName(owner.ownerKey)), folder);
                    }
                } else if constexpr (std::is_same_v<Case, Predicted::System>) {
                    if (owner.priorScore >= 0.9) {
                        return system.push_back(&folder);
                    }
                }
                // Reached by a score below its cut-off and by any other owner case; the confident
                // branches have returned by then, so no folder is counted twice.
                notSure.push_back(&folder);
            },
            folder.owner()->value());
    }

    // The comparator below reads both values, so they are filled in before the sort. Normalizing
    // once per entry also spares doing it at each comparison.
    for (auto& entry : entries) {
        for (const auto* folder : entry.folders) {
            entry.sizeBytes += folder->totalSizeBytes();
        }
        entry.sortKey = Unicode::canonicalComposition(entry.kind.identifier());
    }
    // Largest first. Owners of equal size are ordered by identifier, so their order does not hang
    // on the order of the folders; byte order of UTF-8 text is code point order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.sizeBytes != b.sizeBytes) {
            return a.sizeBytes > b.sizeBytes;
        }
        if (a.sortKey != b.sortKey) {
            return a.sortKey < b.sortKey;
        }
        // One identifier predicted both installed and removed: the installed app first.
        return a.kind.value().index() < b.kind.value().index();
    });

    const std::size_t kept = std::min(entries.size(), listedOwners);
    // Counts names over the shown folders of all kept owners together, so equal names under two
    // different owners are noticed too. A folder that is not shown does not count.
    std::unordered_map<std::string_view, int, Unicode::CanonicalHash, Unicode::CanonicalEqual> nameCounts;
    for (std::size_t index = 0; index < kept; ++index) {
        const auto& folders = entries[index].folders;
        for (std::size_t shown = 0; shown < std::min(folders.size(), shownFoldersPerOwner); ++shown) {
            ++nameCounts[folders[shown]->displayName()];
        }
    }

    std::vector<FootprintOwner> owners;
    owners.reserve(kept);
    for (std::size_t index = 0; index < kept; ++index) {
        const auto& entry = entries[index];
        std::optional<Date> lastActivityAt;
        // Runs over all the owner's folders, not just the shown ones. Folders without a date are
        // passed over, and if none has one the owner has none.
        for (const auto* folder : entry.folders) {
            if (folder->lastActivityAt() && (!lastActivityAt || *folder->lastActivityAt() > *lastActivityAt)) {
                lastActivityAt = folder->lastActivityAt();
            }
        }
        std::vector<FootprintFolder> shown;
        // Takes the first three in the order the overview lists them; nothing here sorts folders
        // by size, so that order decides which are shown.
        for (std::size_t at = 0; at < std::min(entry.folders.size(), shownFoldersPerOwner); ++at) {
            const auto& folder = *entry.folders[at];
            std::optional<std::string> parentName;
            // With "Cache" shown under two owners the count is 2 and both get their parent's name;
            // a name shown once goes without.
            if (nameCounts[folder.displayName()] >= 2) {
                parentName = folder.parentName();
            }
            shown.emplace_back(folder.folderID(), folder.displayName(), std::move(parentName), folder.totalSizeBytes(),
                               FolderDescriber::archetypeWords(folder.archetypeName()));
        }
        std::vector<RelatedTool> tools;
        if (std::holds_alternative<FootprintOwner::Kind::RemovedApp>(entry.kind.value())) {
            tools.emplace_back(RelatedTool::Target::tool("scan_app_leftovers"), "may be left by a removed app");
        }
        owners.emplace_back(entry.kind, entry.sizeBytes, static_cast<std::ptrdiff_t>(entry.folders.size()),
                            lastActivityAt, std::move(shown), std::move(tools));
    }
    // Sums the owners past the limit: with 12 entries, kept is 10 and the last two are added up.
    // With ten or fewer the loop does not run, and both count and size are 0.
    std::int64_t otherSizeBytes = 0;
    for (std::size_t index = kept; index < entries.size(); ++index) {
        otherSizeBytes += entries[index].sizeBytes;
    }
    // The covered and uncounted sizes are passed on from the overview as they are, not derived
    // from the buckets.
    return AppFootprint(std::move(owners), static_cast<std::ptrdiff_t>(entries.size() - kept), otherSizeBytes,
                        total(system), total(notSure), overview.coveredSizeBytes(), overview.uncountedSizeBytes());
}

} // namespace AppFootprintFinder
} // namespace CapabilityFront
