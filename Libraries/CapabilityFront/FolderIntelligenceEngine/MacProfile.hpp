/*
 * Holds the finished picture of what fills the disk, as the profiler assembles it: ranked groups
 * with their largest folders, ranked apps, summed file types, coverage figures and dormant space.
 * The ranked lists are cut short, and what falls off the end is kept as a count and a byte total
 * beside them, so the remainder is not lost. Groups and apps are two separate views of the same
 * folders, so their sizes must not be added together. The classes have no setters and compare by
 * value.
 */
#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/DormantSpace.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/Owner.hpp>
#include <FolderInsightServiceAPI/FileTypeCounts.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// What takes the space on the Mac: groups, the largest apps, file types, coverage and dormant space.
class MacProfile {
public:
    /// Groups are folder kinds, or, before the index has kind predictions, main file types.
    enum class Grouping { folderKind, fileType };

    /// One folder listed under a group.
    class GroupFolder {
    public:
        // The profiler sets quiet days and quiet words together or leaves both absent, since they
        // come from the same date.
        GroupFolder(std::string folderID, std::string name, std::string parentName, std::int64_t sizeBytes,
                    std::optional<std::ptrdiff_t> quietDays, std::optional<std::string> quietWords,
                    std::optional<Owner> owner);

        [[nodiscard]] const std::string& folderID() const { return folderID_; }
        [[nodiscard]] const std::string& name() const { return name_; }
        [[nodiscard]] const std::string& parentName() const { return parentName_; }
        [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
        /// Whole days since the newest file changed.
        [[nodiscard]] const std::optional<std::ptrdiff_t>& quietDays() const { return quietDays_; }
        [[nodiscard]] const std::optional<std::string>& quietWords() const { return quietWords_; }
        /// The predicted owner, without a cut-off.
        [[nodiscard]] const std::optional<Owner>& owner() const { return owner_; }

        // Extend this with any field added below; the same holds for the other comparisons in this
        // header.
        friend bool operator==(const GroupFolder& a, const GroupFolder& b);

    private:
        std::string folderID_;
        std::string name_;
        std::string parentName_;
        std::int64_t sizeBytes_;
        std::optional<std::ptrdiff_t> quietDays_;
        std::optional<std::string> quietWords_;
        std::optional<Owner> owner_;
    };

    /// One group of the indexed space.
    class SpaceGroup {
    public:
        SpaceGroup(std::string key, std::string words, std::int64_t sizeBytes, std::ptrdiff_t folderCount,
                   std::vector<GroupFolder> folders);

        // The stable identifier of the group, while the words are for reading. It is also what the
        // profiler's folder lookup by group expects.
        [[nodiscard]] const std::string& key() const { return key_; }
        [[nodiscard]] const std::string& words() const { return words_; }
        /// All the group's folders.
        [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
        // Counts the whole group, not the listed part: with 25 folders this is 25 while the list
        // holds ten.
        [[nodiscard]] std::ptrdiff_t folderCount() const { return folderCount_; }
        /// The ten largest; always empty for "dormant_store".
        [[nodiscard]] const std::vector<GroupFolder>& folders() const { return folders_; }

        friend bool operator==(const SpaceGroup& a, const SpaceGroup& b);

    private:
        std::string key_;
        std::string words_;
        std::int64_t sizeBytes_;
        std::ptrdiff_t folderCount_;
        std::vector<GroupFolder> folders_;
    };

    /// Space confidently owned by one app.
    class AppSpace {
    public:
        AppSpace(std::string bundleID, std::int64_t sizeBytes, std::ptrdiff_t folderCount);

        // When folders spell the identifier in canonically equivalent ways, they share one entry
        // and the first spelling met is the one kept.
        [[nodiscard]] const std::string& bundleID() const { return bundleID_; }
        [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
        // Only folders that passed the profiler's owner probability cut-off are counted, so an app
        // may have more folders than this.
        [[nodiscard]] std::ptrdiff_t folderCount() const { return folderCount_; }

        friend bool operator==(const AppSpace& a, const AppSpace& b);

    private:
        std::string bundleID_;
        std::int64_t sizeBytes_;
        std::ptrdiff_t folderCount_;
    };

    // Long runs of integers are matched by position; a count and its byte total swapped by mistake
    // would still compile.
    MacProfile(Grouping grouping, std::vector<SpaceGroup> groups, std::ptrdiff_t otherGroupCount,
               std::int64_t otherGroupSizeBytes, std::vector<AppSpace> apps, std::ptrdiff_t otherAppCount,
               std::int64_t otherAppSizeBytes, FolderInsightServiceAPI::FileTypeCounts fileTypes,
               std::optional<std::string> typeWords, std::int64_t coveredSizeBytes, std::ptrdiff_t coveredFileCount,
               std::int64_t uncountedSizeBytes, std::optional<std::ptrdiff_t> observedDays,
               std::optional<std::string> observedWords, DormantSpace dormant);

    // Tells how to read the group keys: "unknown" occurs under both groupings, once for an unknown
    // kind and once for an unknown file type.
    [[nodiscard]] Grouping grouping() const { return grouping_; }
    /// At most ten, largest first.
    [[nodiscard]] const std::vector<SpaceGroup>& groups() const { return groups_; }
    // Groups beyond the listed ten: 13 groups give 3 here, ten or fewer give 0.
    [[nodiscard]] std::ptrdiff_t otherGroupCount() const { return otherGroupCount_; }
    [[nodiscard]] std::int64_t otherGroupSizeBytes() const { return otherGroupSizeBytes_; }
    /// At most five, largest first.
    [[nodiscard]] const std::vector<AppSpace>& apps() const { return apps_; }
    // Apps beyond the listed five. Folders without a confident app owner are in neither the list
    // nor this remainder, so the app sizes need not add up to the covered size.
    [[nodiscard]] std::ptrdiff_t otherAppCount() const { return otherAppCount_; }
    [[nodiscard]] std::int64_t otherAppSizeBytes() const { return otherAppSizeBytes_; }
    /// Summed over all overview folders.
    [[nodiscard]] const FolderInsightServiceAPI::FileTypeCounts& fileTypes() const { return fileTypes_; }
    [[nodiscard]] const std::optional<std::string>& typeWords() const { return typeWords_; }
    // Taken over from the overview as it stands, not added up from the groups.
    [[nodiscard]] std::int64_t coveredSizeBytes() const { return coveredSizeBytes_; }
    [[nodiscard]] std::ptrdiff_t coveredFileCount() const { return coveredFileCount_; }
    [[nodiscard]] std::int64_t uncountedSizeBytes() const { return uncountedSizeBytes_; }
    // Whole days, rounded down; present exactly when the observed words are, as both come from the
    // start of observation.
    [[nodiscard]] const std::optional<std::ptrdiff_t>& observedDays() const { return observedDays_; }
    [[nodiscard]] const std::optional<std::string>& observedWords() const { return observedWords_; }
    [[nodiscard]] const DormantSpace& dormant() const { return dormant_; }

    friend bool operator==(const MacProfile& a, const MacProfile& b);

private:
    // Kept in the order of the constructor's parameters, which is also the order of
    // initialisation.
    Grouping grouping_;
    std::vector<SpaceGroup> groups_;
    std::ptrdiff_t otherGroupCount_;
    std::int64_t otherGroupSizeBytes_;
    std::vector<AppSpace> apps_;
    std::ptrdiff_t otherAppCount_;
    std::int64_t otherAppSizeBytes_;
    FolderInsightServiceAPI::FileTypeCounts fileTypes_;
    std::optional<std::string> typeWords_;
    std::int64_t coveredSizeBytes_;
    std::ptrdiff_t coveredFileCount_;
    std::int64_t uncountedSizeBytes_;
    std::optional<std::ptrdiff_t> observedDays_;
    std::optional<std::string> observedWords_;
    DormantSpace dormant_;
};

} // namespace CapabilityFront
