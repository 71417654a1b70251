#pragma once

#include <cstdint>

namespace CapabilityFront {

/// The database size before and after a vacuum, as `databaseSizeBytes()` reports it.
struct FolderIndexVacuumOutcome {
    std::uint64_t sizeBeforeBytes = 0;
    std::uint64_t sizeAfterBytes = 0;

    friend bool operator==(const FolderIndexVacuumOutcome&, const FolderIndexVacuumOutcome&) = default;
};

} // namespace CapabilityFront
