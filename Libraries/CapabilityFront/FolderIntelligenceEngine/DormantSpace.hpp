#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/Confidence.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/Owner.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/RelatedTool.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// One listed dormant candidate: a single folder, or a parent shown in place of its dormant children.
class DormantFolder {
public:
    /// How many of a collapsed parent's child folders are dormant.
    class Subfolders {
    public:
        Subfolders(std::ptrdiff_t dormant, std::ptrdiff_t total);

        /// The parent's dormant child folders shown under it.
        [[nodiscard]] std::ptrdiff_t dormant() const { return dormant_; }
        /// The parent's child folder count.
        [[nodiscard]] std::ptrdiff_t total() const { return total_; }

        friend bool operator==(const Subfolders& a, const Subfolders& b);

    private:
        std::ptrdiff_t dormant_;
        std::ptrdiff_t total_;
    };

    DormantFolder(std::string folderID, std::string name, std::optional<std::string> parentName, std::int64_t sizeBytes,
                  std::ptrdiff_t fileCount, std::ptrdiff_t quietDays, std::string quietWords,
                  std::optional<std::string> kind, std::optional<Owner> owner, Confidence confidence,
                  std::vector<RelatedTool> relatedTools, std::optional<Subfolders> subfolders);

    [[nodiscard]] const std::string& folderID() const { return folderID_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    /// Present only when another listed candidate has the same name.
    [[nodiscard]] const std::optional<std::string>& parentName() const { return parentName_; }
    /// The dormant folders' size; a parent's own files are not added.
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    [[nodiscard]] std::ptrdiff_t fileCount() const { return fileCount_; }
    /// Whole days since the latest file change.
    [[nodiscard]] std::ptrdiff_t quietDays() const { return quietDays_; }
    [[nodiscard]] const std::string& quietWords() const { return quietWords_; }
    /// The archetype words all its folders share.
    [[nodiscard]] const std::optional<std::string>& kind() const { return kind_; }
    /// The owner all its folders share.
    [[nodiscard]] const std::optional<Owner>& owner() const { return owner_; }
    /// The least sure of its folders' quiet confidences.
    [[nodiscard]] Confidence confidence() const { return confidence_; }
    /// The tools every one of its folders has.
    [[nodiscard]] const std::vector<RelatedTool>& relatedTools() const { return relatedTools_; }
    /// Present for a collapsed parent only.
    [[nodiscard]] const std::optional<Subfolders>& subfolders() const { return subfolders_; }

    friend bool operator==(const DormantFolder& a, const DormantFolder& b);

private:
    std::string folderID_;
    std::string name_;
    std::optional<std::string> parentName_;
    std::int64_t sizeBytes_;
    std::ptrdiff_t fileCount_;
    std::ptrdiff_t quietDays_;
    std::string quietWords_;
    std::optional<std::string> kind_;
    std::optional<Owner> owner_;
    Confidence confidence_;
    std::vector<RelatedTool> relatedTools_;
    std::optional<Subfolders> subfolders_;
};

/// The large folders that have gone untouched, the ten largest described and the rest summed.
class DormantSpace {
public:
    DormantSpace(std::vector<DormantFolder> folders, std::ptrdiff_t otherCount, std::int64_t otherSizeBytes,
                 std::ptrdiff_t totalCount, std::int64_t totalSizeBytes, std::int64_t coveredSizeBytes,
                 std::int64_t uncountedSizeBytes, std::optional<std::ptrdiff_t> observedDays,
                 std::optional<std::string> observedWords);

    /// At most ten, largest first.
    [[nodiscard]] const std::vector<DormantFolder>& folders() const { return folders_; }
    /// Candidates beyond the tenth.
    [[nodiscard]] std::ptrdiff_t otherCount() const { return otherCount_; }
    [[nodiscard]] std::int64_t otherSizeBytes() const { return otherSizeBytes_; }
    /// All candidates of at least the minimum size.
    [[nodiscard]] std::ptrdiff_t totalCount() const { return totalCount_; }
    [[nodiscard]] std::int64_t totalSizeBytes() const { return totalSizeBytes_; }
    [[nodiscard]] std::int64_t coveredSizeBytes() const { return coveredSizeBytes_; }
    [[nodiscard]] std::int64_t uncountedSizeBytes() const { return uncountedSizeBytes_; }
    /// Whole days the index has observed; never below 0.
    [[nodiscard]] const std::optional<std::ptrdiff_t>& observedDays() const { return observedDays_; }
    [[nodiscard]] const std::optional<std::string>& observedWords() const { return observedWords_; }

    friend bool operator==(const DormantSpace& a, const DormantSpace& b);

private:
    std::vector<DormantFolder> folders_;
    std::ptrdiff_t otherCount_;
    std::int64_t otherSizeBytes_;
    std::ptrdiff_t totalCount_;
    std::int64_t totalSizeBytes_;
    std::int64_t coveredSizeBytes_;
    std::int64_t uncountedSizeBytes_;
    std::optional<std::ptrdiff_t> observedDays_;
    std::optional<std::string> observedWords_;
};

} // namespace CapabilityFront
