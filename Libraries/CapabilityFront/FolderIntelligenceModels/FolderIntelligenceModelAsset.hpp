#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace CapabilityFront {

/// The shipped folder models; the raw value is the model's resource name in the model bundle.
enum class FolderIntelligenceModelAsset { cold, archetypes, lineage };

inline constexpr std::array<FolderIntelligenceModelAsset, 3> allFolderIntelligenceModelAssets = {
    FolderIntelligenceModelAsset::cold, FolderIntelligenceModelAsset::archetypes,
    FolderIntelligenceModelAsset::lineage};

/// "cold", "archetypes" or "lineage".
[[nodiscard]] std::string_view rawValue(FolderIntelligenceModelAsset asset);
/// Exactly one of the three raw values; any other text, "Cold" among them, gives none.
[[nodiscard]] std::optional<FolderIntelligenceModelAsset> folderIntelligenceModelAsset(std::string_view rawValue);

} // namespace CapabilityFront
