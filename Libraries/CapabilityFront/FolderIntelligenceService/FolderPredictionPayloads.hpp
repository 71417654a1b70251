#pragma once

#include <CapabilityFront/FolderIntelligenceService/FolderLineage.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What stored prediction rows hold: compact JSON written with the platform encoder's default set-up. A number that
// is not finite fails the write with the encoder's error.
namespace CapabilityFront::FolderPredictionModel {

inline constexpr std::string_view cold = "cold";
inline constexpr std::string_view archetype = "archetype";
inline constexpr std::string_view lineage = "lineage";
/// A lineage row's version is the release tag, this marker and the 16-digit inventory digest.
inline constexpr std::string_view lineageAppsMarker = "+apps.";

} // namespace CapabilityFront::FolderPredictionModel

namespace CapabilityFront {

/// One bare JSON number: the cold model's raw output.
[[nodiscard]] std::string coldPayload(double rawValue);
[[nodiscard]] std::string archetypePayload(const std::optional<std::string>& name, std::int64_t clusterID,
                                           double centroidDistance);
[[nodiscard]] std::string lineagePayload(const FolderLineage& lineage);

} // namespace CapabilityFront
