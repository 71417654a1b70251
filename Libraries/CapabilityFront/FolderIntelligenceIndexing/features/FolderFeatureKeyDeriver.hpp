#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/features/HomeDirectoryCanonicalizer.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace CapabilityFront {

/// The keys the index stores beside a folder's raw path.
struct FolderFeatureKeys {
    std::string featurePath;
    std::string anchorPath;
    std::int64_t featureDepth = 0;

    friend bool operator==(const FolderFeatureKeys&, const FolderFeatureKeys&) = default;
};

/// Derives a folder's feature path, anchor path and feature depth.
class FolderFeatureKeyDeriver {
public:
    explicit FolderFeatureKeyDeriver(HomeDirectoryCanonicalizer canonicalizer);

    [[nodiscard]] const HomeDirectoryCanonicalizer& canonicalizer() const { return canonicalizer_; }

    /// The depth is the number of non-empty components of the feature path ("~" counts as one).
    [[nodiscard]] FolderFeatureKeys keys(std::string_view path) const;

private:
    HomeDirectoryCanonicalizer canonicalizer_;
};

} // namespace CapabilityFront
