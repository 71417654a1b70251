#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderBandedAggregateRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/AnchorClassification.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace CapabilityFront {

/// The folder half of a lineage pair, computed once per folder.
struct LineageFolderFeatures {
    AnchorCategory anchorCategory = AnchorCategory::unknown;
    std::ptrdiff_t anchorDepth = 0;
    /// 0, 2 or 5 from the most recent band with events within seven days; none otherwise (older events never count).
    std::optional<int> daysSinceLastEvent;
    double eventBurstiness = 0;
    std::int64_t eventsLast24h = 0;
    std::int64_t eventsLast7d = 0;
    std::int64_t eventsTotalLifetime = 0;
    std::ptrdiff_t fileCount = 0;
    std::ptrdiff_t nDistinctExtensions = 0;
    std::int64_t totalSizeBytes = 0;
    double unlinkFraction = 0;
    double writeFraction = 0;
    bool isBundlePath = false;
    bool isHiddenPath = false;

    LineageFolderFeatures(const FolderBandedAggregateRecord& record, std::string_view featurePath);

    friend bool operator==(const LineageFolderFeatures&, const LineageFolderFeatures&) = default;
};

} // namespace CapabilityFront
