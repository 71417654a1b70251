#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/AnchorAggregateRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/BucketsObserved.hpp>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront::ColdFeatureVector {

/// The inputs of the shipped cold model, in its order. The builder does not read it.
extern const std::array<std::string_view, 93> pinnedManifest;

/// One value per manifest name, in manifest order: the base, per-band and "cat__" one-hot features of an anchor.
/// Throws `FolderFeatureVectorError::unknownFeature` on the first name without a value.
[[nodiscard]] std::vector<double> build(const AnchorAggregateRecord& record, const BucketsObserved& bucketsObserved,
                                        std::span<const std::string> manifest);

} // namespace CapabilityFront::ColdFeatureVector
