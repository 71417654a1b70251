#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/AnchorFeatureInput.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFolderFeatures.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront {

/// The lineage tokens of the last three components of a path (of the whole text when it has none).
[[nodiscard]] std::vector<std::string> pathTokens(std::string_view path);

/// The component nearest the end (split at "/" and "\") that looks like a reverse-domain identifier, case kept.
[[nodiscard]] std::optional<std::string> impliedBundle(std::string_view path);

/// Everything the lineage vector needs of one folder, built once and paired with every candidate app.
struct LineageFolderContext {
    LineageFolderFeatures features;
    std::vector<std::string> pathTokens;
    std::optional<std::string> impliedBundle;
    /// Of the anchor path derived from the feature path, not of the stored anchor.
    std::string anchorHash;

    explicit LineageFolderContext(const LineageFeatureInput& input);

    friend bool operator==(const LineageFolderContext&, const LineageFolderContext&) = default;
};

} // namespace CapabilityFront
