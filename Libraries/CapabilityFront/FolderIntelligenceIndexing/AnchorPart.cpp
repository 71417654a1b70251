/*
 * Constructs and compares one part of a summarised subtree.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/AnchorPart.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <utility>

namespace CapabilityFront {

AnchorPart::AnchorPart(std::int64_t folderID, std::string anchorPath, std::int64_t sizeBytes)
    : folderID_(folderID), anchorPath_(std::move(anchorPath)), sizeBytes_(sizeBytes) {}

bool operator==(const AnchorPart& a, const AnchorPart& b) {
    // The folder and size must match exactly, while the path is compared with Unicode::equivalent.
    // AnchorSummary relies on this operator when it compares its lists of parts.
    return a.folderID_ == b.folderID_ && Platform::Foundation::Unicode::equivalent(a.anchorPath_, b.anchorPath_) &&
           a.sizeBytes_ == b.sizeBytes_;
}

} // namespace CapabilityFront
