#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/features/AnchorClassification.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace CapabilityFront::FolderAnchor {

/// The most components an anchor path holds ("~" counts as one).
inline constexpr std::size_t maxDepth = 5;

/// The anchor folder of a feature path: "~" and at most four components below it, or at most five components from
/// the root; empty components are dropped and "/Users/USER/" stands for "~/".
[[nodiscard]] std::string anchorPath(std::string_view path);

/// Where `path` sits: the first matching rule of the classification table decides.
[[nodiscard]] AnchorClassification classify(std::string_view path);

} // namespace CapabilityFront::FolderAnchor
