#pragma once

#include <cstdint>

namespace CapabilityFront {

/// The timings and thresholds of indexing; a default-made value holds the standard ones.
struct IndexingConfiguration {
    /// Seconds between ticks.
    double tickInterval = 1200;
    /// Minimum seconds between full scans.
    double fullScanInterval = 604800;
    /// Minimum seconds between journal replays.
    double journalPollInterval = 21600;
    /// Minimum seconds between retention prunes, and between vacuum checks.
    double retentionPruneInterval = 86400;
    /// The file must be larger than this (500 MiB) to be vacuumed.
    std::uint64_t vacuumMinimumSizeBytes = 524'288'000;
    /// The share of free pages it must have to be vacuumed.
    double vacuumMinimumFreeFraction = 0.25;

    /// The standard configuration.
    [[nodiscard]] static IndexingConfiguration standard() { return {}; }

    friend bool operator==(const IndexingConfiguration&, const IndexingConfiguration&) = default;
};

} // namespace CapabilityFront
