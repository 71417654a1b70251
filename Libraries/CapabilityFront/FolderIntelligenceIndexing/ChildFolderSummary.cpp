/*
 * Constructs and compares the totals of one direct child folder.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/ChildFolderSummary.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <utility>

namespace CapabilityFront {

// The folder id and anchor path are two separate optionals, and nothing here ties them together:
// the caller must pass both or neither.
ChildFolderSummary::ChildFolderSummary(std::optional<std::int64_t> folderID, std::string path,
                                       std::optional<std::string> anchorPath, std::int64_t sizeBytes,
                                       std::ptrdiff_t fileCount)
    : folderID_(std::move(folderID)), path_(std::move(path)), anchorPath_(std::move(anchorPath)), sizeBytes_(sizeBytes),
      fileCount_(fileCount) {}

bool operator==(const ChildFolderSummary& a, const ChildFolderSummary& b) {
    // A child without a row never equals one with a row, even when path and totals agree, because
    // an absent id differs from any present one.
    return a.folderID_ == b.folderID_ && Platform::Foundation::Unicode::equivalent(a.path_, b.path_) &&
           Platform::Foundation::Unicode::equivalent(a.anchorPath_, b.anchorPath_) && a.sizeBytes_ == b.sizeBytes_ &&
           a.fileCount_ == b.fileCount_;
}

} // namespace CapabilityFront
