/*
 * Carries one folder's described facts from the describer to the folder tools, raw figures side by
 * side with the wording derived from them. A description is filled in one go through its
 * constructor and has no setters, so it changes only by assigning a whole new one. Larger values
 * are handed out as const references into the object, which must therefore outlive their use;
 * counts, sizes and the confidence come back by value. Values that may be missing are optionals,
 * which keeps "not known" apart from zero or an empty string.
 */
#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/Confidence.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/Owner.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/QuietClaim.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/RelatedTool.hpp>
#include <FolderInsightServiceAPI/ActivityWindow.hpp>
#include <FolderInsightServiceAPI/FileTypeBytes.hpp>
#include <FolderInsightServiceAPI/FileTypeCounts.hpp>
#include <FolderInsightServiceAPI/FolderChildren.hpp>
#include <FolderInsightServiceAPI/FolderPart.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// One folder's facts with what they say in words, as the folder tools hand them to the model.
class FolderDescription {
public:
    // Arguments are matched by position only. Neighbours of the same or convertible types, such as
    // the oldest and newest dates or the three integers after the kind, can be swapped without a
    // compile error.
    FolderDescription(std::string folderID, std::string name, std::optional<std::string> kind, std::int64_t sizeBytes,
                      std::ptrdiff_t fileCount, std::int64_t largestFileSizeBytes,
                      std::vector<FolderInsightServiceAPI::ActivityWindow> activity, QuietClaim quiet,
                      Confidence confidence, std::optional<Owner> owner, std::vector<RelatedTool> relatedTools,
                      FolderInsightServiceAPI::FileTypeCounts fileTypes,
                      std::optional<FolderInsightServiceAPI::FileTypeBytes> fileTypeBytes,
                      std::optional<std::string> typeWords,
                      std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                      std::optional<Platform::Foundation::Date> newestFileModifiedAt,
                      std::optional<std::string> contentDateWords, std::ptrdiff_t subfolderCount,
                      std::vector<FolderInsightServiceAPI::FolderPart> largestParts,
                      std::optional<FolderInsightServiceAPI::FolderChildren> children);

    [[nodiscard]] const std::string& folderID() const { return folderID_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    /// The archetype words; absent without a known archetype.
    [[nodiscard]] const std::optional<std::string>& kind() const { return kind_; }
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    [[nodiscard]] std::ptrdiff_t fileCount() const { return fileCount_; }
    [[nodiscard]] std::int64_t largestFileSizeBytes() const { return largestFileSizeBytes_; }
    [[nodiscard]] const std::vector<FolderInsightServiceAPI::ActivityWindow>& activity() const { return activity_; }
    [[nodiscard]] const QuietClaim& quiet() const { return quiet_; }
    [[nodiscard]] Confidence confidence() const { return confidence_; }
    [[nodiscard]] const std::optional<Owner>& owner() const { return owner_; }
    /// Zero to three entries.
    [[nodiscard]] const std::vector<RelatedTool>& relatedTools() const { return relatedTools_; }
    // Ten counts in all; nine of them have a row in the describer's file-type table, while "other"
    // has none.
    [[nodiscard]] const FolderInsightServiceAPI::FileTypeCounts& fileTypes() const { return fileTypes_; }
    // Test for presence before use: the counts above are there for any description, the bytes per
    // type may not be.
    [[nodiscard]] const std::optional<FolderInsightServiceAPI::FileTypeBytes>& fileTypeBytes() const {
        return fileTypeBytes_;
    }
    // Absent when too few files have a known type, even though the counts themselves are still
    // present.
    [[nodiscard]] const std::optional<std::string>& typeWords() const { return typeWords_; }
    /// Never later than the time of describing.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& oldestFileModifiedAt() const {
        return oldestFileModifiedAt_;
    }
    /// Never later than the time of describing.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& newestFileModifiedAt() const {
        return newestFileModifiedAt_;
    }
    [[nodiscard]] const std::optional<std::string>& contentDateWords() const { return contentDateWords_; }
    [[nodiscard]] std::ptrdiff_t subfolderCount() const { return subfolderCount_; }
    // A plain vector, so having no parts to show is an empty list rather than an absent value.
    [[nodiscard]] const std::vector<FolderInsightServiceAPI::FolderPart>& largestParts() const { return largestParts_; }
    // An absent value and a present one with nothing in it are different states; callers should
    // not merge them.
    [[nodiscard]] const std::optional<FolderInsightServiceAPI::FolderChildren>& children() const { return children_; }

    // A field added to the class has to be covered here as well, or two descriptions that differ
    // only in it would compare equal.
    friend bool operator==(const FolderDescription& a, const FolderDescription& b);

private:
    // Declared in the order of the constructor's parameters. Members are initialised in
    // declaration order, so keep the two in step when adding one.
    std::string folderID_;
    std::string name_;
    std::optional<std::string> kind_;
    // The plain integers have no default values; they are defined only because the constructor
    // takes a value for them.
    std::int64_t sizeBytes_;
    std::ptrdiff_t fileCount_;
    std::int64_t largestFileSizeBytes_;
    std::vector<FolderInsightServiceAPI::ActivityWindow> activity_;
    QuietClaim quiet_;
    Confidence confidence_;
    std::optional<Owner> owner_;
    std::vector<RelatedTool> relatedTools_;
    FolderInsightServiceAPI::FileTypeCounts fileTypes_;
    std::optional<FolderInsightServiceAPI::FileTypeBytes> fileTypeBytes_;
    std::optional<std::string> typeWords_;
    std::optional<Platform::Foundation::Date> oldestFileModifiedAt_;
    std::optional<Platform::Foundation::Date> newestFileModifiedAt_;
    std::optional<std::string> contentDateWords_;
    std::ptrdiff_t subfolderCount_;
    std::vector<FolderInsightServiceAPI::FolderPart> largestParts_;
    std::optional<FolderInsightServiceAPI::FolderChildren> children_;
};

} // namespace CapabilityFront
