#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace Platform::RSkillManifest {

/// A major.minor.patch version, ordered by major, then minor, then patch.
struct SemanticVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    /// "1.6.0".
    [[nodiscard]] std::string description() const {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    }

    friend constexpr auto operator<=>(const SemanticVersion&, const SemanticVersion&) = default;
};

} // namespace Platform::RSkillManifest
