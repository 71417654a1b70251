#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/Owner.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/RelatedTool.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// One folder where files were written lately.
class RecentFolder {
public:
    RecentFolder(std::string folderID, std::string name, std::optional<std::string> parentName,
                 std::int64_t bytesWritten, std::int64_t writes, std::int64_t deletes, std::int64_t sizeBytes,
                 std::optional<std::ptrdiff_t> quietDays, std::optional<std::string> kind, std::optional<Owner> owner,
                 std::vector<RelatedTool> relatedTools);

    [[nodiscard]] const std::string& folderID() const { return folderID_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    /// Present only when another listed folder has the same name.
    [[nodiscard]] const std::optional<std::string>& parentName() const { return parentName_; }
    /// Bytes written in the window.
    [[nodiscard]] std::int64_t bytesWritten() const { return bytesWritten_; }
    [[nodiscard]] std::int64_t writes() const { return writes_; }
    [[nodiscard]] std::int64_t deletes() const { return deletes_; }
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    /// Whole days since the newest file changed.
    [[nodiscard]] const std::optional<std::ptrdiff_t>& quietDays() const { return quietDays_; }
    /// The archetype words.
    [[nodiscard]] const std::optional<std::string>& kind() const { return kind_; }
    /// The predicted owner, without a cut-off.
    [[nodiscard]] const std::optional<Owner>& owner() const { return owner_; }
    /// At most three.
    [[nodiscard]] const std::vector<RelatedTool>& relatedTools() const { return relatedTools_; }

    friend bool operator==(const RecentFolder& a, const RecentFolder& b);

private:
    std::string folderID_;
    std::string name_;
    std::optional<std::string> parentName_;
    std::int64_t bytesWritten_;
    std::int64_t writes_;
    std::int64_t deletes_;
    std::int64_t sizeBytes_;
    std::optional<std::ptrdiff_t> quietDays_;
    std::optional<std::string> kind_;
    std::optional<Owner> owner_;
    std::vector<RelatedTool> relatedTools_;
};

/// Where files were written in a window of days.
class RecentChanges {
public:
    RecentChanges(std::ptrdiff_t days, std::vector<RecentFolder> folders, std::ptrdiff_t otherCount,
                  std::int64_t otherBytesWritten, std::ptrdiff_t totalCount, std::int64_t totalBytesWritten,
                  std::int64_t coveredSizeBytes, std::int64_t uncountedSizeBytes,
                  std::optional<std::ptrdiff_t> observedDays, std::optional<std::string> observedWords);

    /// The window asked for.
    [[nodiscard]] std::ptrdiff_t days() const { return days_; }
    /// At most ten, most bytes written first.
    [[nodiscard]] const std::vector<RecentFolder>& folders() const { return folders_; }
    [[nodiscard]] std::ptrdiff_t otherCount() const { return otherCount_; }
    [[nodiscard]] std::int64_t otherBytesWritten() const { return otherBytesWritten_; }
    /// All folders with bytes written in the window.
    [[nodiscard]] std::ptrdiff_t totalCount() const { return totalCount_; }
    [[nodiscard]] std::int64_t totalBytesWritten() const { return totalBytesWritten_; }
    [[nodiscard]] std::int64_t coveredSizeBytes() const { return coveredSizeBytes_; }
    [[nodiscard]] std::int64_t uncountedSizeBytes() const { return uncountedSizeBytes_; }
    [[nodiscard]] const std::optional<std::ptrdiff_t>& observedDays() const { return observedDays_; }
    [[nodiscard]] const std::optional<std::string>& observedWords() const { return observedWords_; }

    /// True when the index has observed fewer days than the window asks for.
    [[nodiscard]] bool coversOnlyObservedDays() const { return observedDays_ && *observedDays_ < days_; }

    friend bool operator==(const RecentChanges& a, const RecentChanges& b);

private:
    std::ptrdiff_t days_;
    std::vector<RecentFolder> folders_;
    std::ptrdiff_t otherCount_;
    std::int64_t otherBytesWritten_;
    std::ptrdiff_t totalCount_;
    std::int64_t totalBytesWritten_;
    std::int64_t coveredSizeBytes_;
    std::int64_t uncountedSizeBytes_;
    std::optional<std::ptrdiff_t> observedDays_;
    std::optional<std::string> observedWords_;
};

} // namespace CapabilityFront
