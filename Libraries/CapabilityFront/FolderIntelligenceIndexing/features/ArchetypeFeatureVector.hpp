#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/AnchorAggregateRecord.hpp>

#include <Platform/Foundation/Date.hpp>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront::ArchetypeFeatureVector {

/// The inputs of the shipped archetypes model, in its order. The builder does not read it.
extern const std::array<std::string_view, 8> pinnedManifest;

/// One value per manifest name, in manifest order. Throws `FolderFeatureVectorError::unknownFeature` on the first
/// name without a value.
[[nodiscard]] std::vector<double> build(const AnchorAggregateRecord& record, Platform::Foundation::Date now,
                                        std::span<const std::string> manifest);

} // namespace CapabilityFront::ArchetypeFeatureVector
