#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront {

/// The app side of a lineage pair: what the model may know of an installed app, derived from its bundle
/// identifier, display name, executable path and version.
struct LineageCandidateApp {
    std::string bundleID;
    /// "b_" and 16 hex digits; the model sees this in place of the identifier.
    std::string bundleIDHash;
    /// Number of "." in the identifier.
    std::ptrdiff_t segmentCount = 0;
    /// Components of the executable path, with the home folder written as "~".
    std::ptrdiff_t executablePathDepth = 0;
    bool isAppleBundle = false;
    bool versionPresent = false;
    std::ptrdiff_t subExecutableCount = 0;
    std::vector<std::string> bundleTokens;
    std::vector<std::string> nameTokens;

    LineageCandidateApp(std::string bundleID, std::string_view name, std::string_view executablePath,
                        const std::optional<std::string>& version, std::ptrdiff_t subExecutableCount,
                        std::string_view homeDirectory);

    /// Drops candidates without an identifier and keeps only the last of each identifier, in input order.
    [[nodiscard]] static std::vector<LineageCandidateApp> candidates(std::span<const LineageCandidateApp> apps);

    /// Helper apps and XPC services directly in the bundle's Contents/XPCServices, Contents/Library/LoginItems and
    /// Contents/Helpers; a missing or unreadable folder counts 0.
    [[nodiscard]] static std::ptrdiff_t subExecutableCountOfApp(const std::filesystem::path& appBundle);

    friend bool operator==(const LineageCandidateApp&, const LineageCandidateApp&) = default;
};

} // namespace CapabilityFront
