/*
 * Describes one folder as a row of the index overview: identity, size and contents, dates,
 * activity and model output. It resembles FolderFacts but holds exactly one ActivityWindow instead
 * of a list, and leaves out largest parts and children. The constructor fills it in one go, and
 * const accessors read it. The parent appears twice, as a name that is always stored and as an
 * optional identifier that links to the overview's parent list.
 */
#pragma once

#include <FolderInsightServiceAPI/ActivityWindow.hpp>
#include <FolderInsightServiceAPI/FileTypeCounts.hpp>
#include <FolderInsightServiceAPI/FolderPrediction.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace FolderInsightServiceAPI {

/// One innermost anchor folder of the index overview.
class OverviewFolder {
public:
    // The first three parameters are all strings and the three dates share one type, so mixing
    // them up compiles without complaint. parentFolderID stands last, far from parentName.
    OverviewFolder(std::string folderID, std::string displayName, std::string parentName, std::int64_t totalSizeBytes,
                   std::ptrdiff_t fileCount, FileTypeCounts fileTypes,
                   std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                   std::optional<Platform::Foundation::Date> newestFileModifiedAt,
                   std::optional<Platform::Foundation::Date> lastActivityAt, ActivityWindow activity,
                   bool hasPrediction, std::optional<double> coldness, std::optional<std::string> archetypeName,
                   std::optional<FolderPrediction::Owner> owner, bool isPredictionStale,
                   std::optional<std::string> parentFolderID);

    [[nodiscard]] const std::string& folderID() const { return folderID_; }
    [[nodiscard]] const std::string& displayName() const { return displayName_; }
    // A plain string, so it is there even when parentFolderID() is empty; do not take it as a sign
    // that an overview parent exists.
    [[nodiscard]] const std::string& parentName() const { return parentName_; }
    [[nodiscard]] std::int64_t totalSizeBytes() const { return totalSizeBytes_; }
    [[nodiscard]] std::ptrdiff_t fileCount() const { return fileCount_; }
    [[nodiscard]] const FileTypeCounts& fileTypes() const { return fileTypes_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& oldestFileModifiedAt() const {
        return oldestFileModifiedAt_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& newestFileModifiedAt() const {
        return newestFileModifiedAt_;
    }
    // Separate from the file dates above, and may be empty when they are set.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastActivityAt() const { return lastActivityAt_; }
    /// The overview's one window.
    [[nodiscard]] const ActivityWindow& activity() const { return activity_; }
    [[nodiscard]] bool hasPrediction() const { return hasPrediction_; }
    // In seconds, as in FolderPrediction: 86400 stands for one day, and a larger value means a
    // longer expected wait before the next change.
    [[nodiscard]] const std::optional<double>& coldness() const { return coldness_; }
    [[nodiscard]] const std::optional<std::string>& archetypeName() const { return archetypeName_; }
    // Empty means no owner was given, while Owner::unknown() is a present value. Owner is nested
    // in FolderPrediction and cannot be forward-declared, so this header needs that include.
    [[nodiscard]] const std::optional<FolderPrediction::Owner>& owner() const { return owner_; }
    [[nodiscard]] bool isPredictionStale() const { return isPredictionStale_; }
    /// The nearest overview parent enclosing it.
    [[nodiscard]] const std::optional<std::string>& parentFolderID() const { return parentFolderID_; }

    friend bool operator==(const OverviewFolder& a, const OverviewFolder& b);

private:
    std::string folderID_;
    std::string displayName_;
    std::string parentName_;
    std::int64_t totalSizeBytes_;
    std::ptrdiff_t fileCount_;
    FileTypeCounts fileTypes_;
    std::optional<Platform::Foundation::Date> oldestFileModifiedAt_;
    std::optional<Platform::Foundation::Date> newestFileModifiedAt_;
    std::optional<Platform::Foundation::Date> lastActivityAt_;
    // Held by value and not optional, so each folder has a window to read.
    ActivityWindow activity_;
    bool hasPrediction_;
    std::optional<double> coldness_;
    std::optional<std::string> archetypeName_;
    std::optional<FolderPrediction::Owner> owner_;
    bool isPredictionStale_;
    std::optional<std::string> parentFolderID_;
};

} // namespace FolderInsightServiceAPI
