#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageCandidateApp.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFolderContext.hpp>

#include <span>
#include <string>
#include <unordered_map>

namespace CapabilityFront::LineageFeatureVector {

/// The named features of one folder and one candidate app, exactly the manifest's distinct names. Throws
/// `LineageFeatureVectorError::unknownFeature` on the first name without a value; nothing is returned then.
[[nodiscard]] std::unordered_map<std::string, double>
build(const LineageFolderContext& folder, const LineageCandidateApp& app, std::span<const std::string> manifest);

} // namespace CapabilityFront::LineageFeatureVector
