#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/features/HomeDirectoryCanonicalizer.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace CapabilityFront::FolderKey {

/// Name endings of bundle folders, tested in this order on the lower-cased name.
inline constexpr std::array<std::string_view, 5> bundleSuffixes{".app", ".framework", ".bundle", ".kext", ".plugin"};

/// Whether the last component of `path` (a trailing "/" ignored), lower-cased, ends with a bundle suffix.
[[nodiscard]] bool hasBundleSuffix(std::string_view path);

/// `path` cut after its first bundle component, letter case kept; none when no component is a bundle.
[[nodiscard]] std::optional<std::string> bundleTruncatedPath(std::string_view path);

/// The folder a file is counted on: its outermost bundle, else its containing folder; none for a file directly in
/// the home folder, "" for one directly under the root.
[[nodiscard]] std::optional<std::string> folder(std::string_view filePath,
                                                const HomeDirectoryCanonicalizer& canonicalizer);

} // namespace CapabilityFront::FolderKey
