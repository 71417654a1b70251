/*
 * Bundles what is known about one indexed folder into a single value: sizes and counts, activity,
 * model output, file types, largest parts and, on request, children. Everything enters through the
 * one constructor and is read through const accessors; there are no setters, so changing one fact
 * means building a new object or assigning a whole one. Accessors for strings, lists and optionals
 * return references into the object, so keep the object alive while using them; numbers and flags
 * come back as copies. Model output is held as separate fields here, not as a FolderPrediction.
 */
#pragma once

#include <FolderInsightServiceAPI/ActivityWindow.hpp>
#include <FolderInsightServiceAPI/FileTypeBytes.hpp>
#include <FolderInsightServiceAPI/FileTypeCounts.hpp>
#include <FolderInsightServiceAPI/FolderChildren.hpp>
#include <FolderInsightServiceAPI/FolderPart.hpp>
#include <FolderInsightServiceAPI/FolderPrediction.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace FolderInsightServiceAPI {

/// The facts of a folder the index covers, for the anchor folder that holds it.
class FolderFacts {
public:
    // Arguments are positional, and several neighbours convert into each other without an error:
    // the size, count and largest-size integers, lastActivityAt next to observedSince, and
    // oldestFileModifiedAt next to newestFileModifiedAt. A swapped pair still compiles, so check
    // the order here whenever a call or this list changes.
    FolderFacts(std::string folderID, std::string displayName, std::int64_t totalSizeBytes, std::ptrdiff_t fileCount,
                std::int64_t largestFileSizeBytes, std::vector<ActivityWindow> activity,
                std::optional<Platform::Foundation::Date> lastActivityAt,
                std::optional<Platform::Foundation::Date> observedSince, bool hasPrediction,
                std::optional<double> coldness, std::optional<std::string> archetypeName,
                std::optional<FolderPrediction::Owner> owner, bool isPredictionStale, FileTypeCounts fileTypes,
                std::optional<FileTypeBytes> fileTypeBytes,
                std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                std::optional<Platform::Foundation::Date> newestFileModifiedAt, std::ptrdiff_t subfolderCount,
                std::vector<FolderPart> largestParts, std::optional<FolderChildren> children);

    /// The identifier of the anchor folder's representative folder.
    [[nodiscard]] const std::string& folderID() const { return folderID_; }
    [[nodiscard]] const std::string& displayName() const { return displayName_; }
    [[nodiscard]] std::int64_t totalSizeBytes() const { return totalSizeBytes_; }
    [[nodiscard]] std::ptrdiff_t fileCount() const { return fileCount_; }
    [[nodiscard]] std::int64_t largestFileSizeBytes() const { return largestFileSizeBytes_; }
    [[nodiscard]] const std::vector<ActivityWindow>& activity() const { return activity_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastActivityAt() const { return lastActivityAt_; }
    /// When the index began recording events.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& observedSince() const { return observedSince_; }
    // A flag of its own beside the optionals coldness, archetypeName and owner. Test each optional
    // before dereferencing it, even when this is true, because the types do not tie them together.
    [[nodiscard]] bool hasPrediction() const { return hasPrediction_; }
    /// Predicted seconds until the folder next changes.
    [[nodiscard]] const std::optional<double>& coldness() const { return coldness_; }
    // Holds less than FolderPrediction, where an absent archetype and an archetype without a name
    // are two states. One optional string has a single empty state, so both cases look the same to
    // a reader of this accessor.
    [[nodiscard]] const std::optional<std::string>& archetypeName() const { return archetypeName_; }
    // An empty optional is not the same as a present Owner::unknown(). Check for presence first,
    // then visit value() to find the case.
    [[nodiscard]] const std::optional<FolderPrediction::Owner>& owner() const { return owner_; }
    [[nodiscard]] bool isPredictionStale() const { return isPredictionStale_; }
    [[nodiscard]] const FileTypeCounts& fileTypes() const { return fileTypes_; }
    // Optional, unlike fileTypes(), so counts by type can be there without bytes by type.
    [[nodiscard]] const std::optional<FileTypeBytes>& fileTypeBytes() const { return fileTypeBytes_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& oldestFileModifiedAt() const {
        return oldestFileModifiedAt_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& newestFileModifiedAt() const {
        return newestFileModifiedAt_;
    }
    [[nodiscard]] std::ptrdiff_t subfolderCount() const { return subfolderCount_; }
    /// At most five, largest first.
    [[nodiscard]] const std::vector<FolderPart>& largestParts() const { return largestParts_; }
    /// Present only when children were asked for.
    [[nodiscard]] const std::optional<FolderChildren>& children() const { return children_; }

    // A friend because it compares private fields; C++20 also rewrites a != b in terms of it.
    friend bool operator==(const FolderFacts& a, const FolderFacts& b);

private:
    std::string folderID_;
    std::string displayName_;
    std::int64_t totalSizeBytes_;
    std::ptrdiff_t fileCount_;
    std::int64_t largestFileSizeBytes_;
    std::vector<ActivityWindow> activity_;
    std::optional<Platform::Foundation::Date> lastActivityAt_;
    std::optional<Platform::Foundation::Date> observedSince_;
    bool hasPrediction_;
    std::optional<double> coldness_;
    std::optional<std::string> archetypeName_;
    std::optional<FolderPrediction::Owner> owner_;
    bool isPredictionStale_;
    FileTypeCounts fileTypes_;
    std::optional<FileTypeBytes> fileTypeBytes_;
    std::optional<Platform::Foundation::Date> oldestFileModifiedAt_;
    std::optional<Platform::Foundation::Date> newestFileModifiedAt_;
    std::ptrdiff_t subfolderCount_;
    std::vector<FolderPart> largestParts_;
    std::optional<FolderChildren> children_;
};

} // namespace FolderInsightServiceAPI
