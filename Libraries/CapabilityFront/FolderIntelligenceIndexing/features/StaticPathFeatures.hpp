#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace CapabilityFront {

/// What a path alone says about a folder: its depth and plain substring flags.
struct StaticPathFeatures {
    std::ptrdiff_t depth = 0;
    bool isHiddenPath = false;
    /// Some component's text after its last "." (all of it without one) is a bundle suffix, case kept.
    bool isBundlePath = false;
    /// The path as given contains "/Containers/".
    bool isContainerPath = false;
    bool hasCache = false;
    bool hasTmp = false;
    bool hasLog = false;
    bool hasDbOrStore = false;
    bool hasPreferences = false;
    bool hasFramework = false;
    std::string path;

    explicit StaticPathFeatures(std::string path);

    /// "n_" and the 8-byte hex digest of the last component (trailing "/" removed).
    [[nodiscard]] std::string nameHash() const;

    friend bool operator==(const StaticPathFeatures&, const StaticPathFeatures&) = default;
};

} // namespace CapabilityFront
