#pragma once

#include <Platform/Foundation/Bundle.hpp>

#include <optional>

namespace CapabilityFront {

/// The bundle that holds the folder models: `start` itself when it holds any model, else the first
/// "Services_FolderIntelligenceModels.bundle" or "FolderIntelligenceModels.framework" folder in the candidate folders
/// of `start` and of CapabilityFront's own bundle; throws `resourceBundleNotFound` when there is none.
[[nodiscard]] Platform::Foundation::Bundle locateModelBundle(const Platform::Foundation::Bundle& start);
/// The same search with the code bundle given, or none when the code has no bundle.
[[nodiscard]] Platform::Foundation::Bundle locateModelBundle(const Platform::Foundation::Bundle& start,
                                                             const std::optional<Platform::Foundation::Bundle>& code);

} // namespace CapabilityFront
