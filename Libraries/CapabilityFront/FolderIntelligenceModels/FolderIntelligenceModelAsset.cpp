/*
 * Converts folder model assets to their names and back; the reverse search compares against
 * rawValue, so each name is spelled in one place.
 */
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModelAsset.hpp>

namespace CapabilityFront {

std::string_view rawValue(FolderIntelligenceModelAsset asset) {
    switch (asset) {
    case FolderIntelligenceModelAsset::cold:
        return "cold";
    case FolderIntelligenceModelAsset::archetypes:
        return "archetypes";
    case FolderIntelligenceModelAsset::lineage:
        // Leaves the switch so that the function returns text on every path.
        break;
    }
    return "lineage";
}

std::optional<FolderIntelligenceModelAsset> folderIntelligenceModelAsset(std::string_view raw) {
    for (const auto asset : allFolderIntelligenceModelAssets) {
        if (rawValue(asset) == raw) {
            return asset;
        }
    }
    return std::nullopt;
}

} // namespace CapabilityFront
