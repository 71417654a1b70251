#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>

namespace CapabilityFront {

/// The summed size of a folder's subtree and its latest file or folder change.
struct FolderSubtreeTotals {
    /// Allocated size where measured, else the logical size, summed over the rows.
    std::int64_t sizeBytes = 0;
    /// Absent when no row has a date.
    std::optional<Platform::Foundation::Date> lastChangedAt;

    friend bool operator==(const FolderSubtreeTotals&, const FolderSubtreeTotals&) = default;
};

} // namespace CapabilityFront
