#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/AnchorAggregateRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderBandedAggregateRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/BucketsObserved.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <optional>
#include <string>

namespace CapabilityFront {

/// Everything the cold and archetype feature vectors need for one anchor.
struct AnchorFeatureInput {
    AnchorAggregateRecord record;
    BucketsObserved bucketsObserved;
    /// When the index began tracking activity; absent before that.
    std::optional<Platform::Foundation::Date> trackingOrigin;

    friend bool operator==(const AnchorFeatureInput&, const AnchorFeatureInput&) = default;
};

/// Everything the lineage feature vector needs for one folder.
struct LineageFeatureInput {
    FolderBandedAggregateRecord record;
    /// The record's path in canonical home form.
    std::string featurePath;

    friend bool operator==(const LineageFeatureInput& a, const LineageFeatureInput& b) {
        return a.record == b.record && Platform::Foundation::Unicode::equivalent(a.featurePath, b.featurePath);
    }
};

} // namespace CapabilityFront
