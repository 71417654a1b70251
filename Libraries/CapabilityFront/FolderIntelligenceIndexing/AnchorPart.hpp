#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// One large part of a summarised subtree: an innermost anchor other than the summary's own.
class AnchorPart {
public:
    AnchorPart(std::int64_t folderID, std::string anchorPath, std::int64_t sizeBytes);

    /// The part's folder inside the subtree whose path sorts first.
    [[nodiscard]] std::int64_t folderID() const { return folderID_; }
    [[nodiscard]] const std::string& anchorPath() const { return anchorPath_; }
    /// Summed user-facing size of the part's folders inside the subtree.
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }

    friend bool operator==(const AnchorPart& a, const AnchorPart& b);

private:
    std::int64_t folderID_;
    std::string anchorPath_;
    std::int64_t sizeBytes_;
};

} // namespace CapabilityFront
