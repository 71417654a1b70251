#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/AppFootprint.hpp>
#include <FolderInsightServiceAPI/IndexOverview.hpp>

#include <optional>
#include <string>
#include <string_view>

/// Tells which apps, installed or removed, own the most indexed space.
namespace CapabilityFront::AppFootprintFinder {

[[nodiscard]] AppFootprint find(const FolderInsightServiceAPI::IndexOverview& overview);
/// The owner key as a removed app's name when it has the shape of a bundle identifier: at most 255 characters, two
/// or more non-empty dot-separated pieces of ASCII letters, digits, "-" and "_".
[[nodiscard]] std::optional<std::string> removedAppName(std::string_view ownerKey);

} // namespace CapabilityFront::AppFootprintFinder
