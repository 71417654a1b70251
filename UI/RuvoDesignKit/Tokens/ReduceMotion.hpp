#pragma once

#include <Platform/Views/EnvironmentKey.hpp>
#include <Platform/Views/EnvironmentValues.hpp>

#include <optional>

namespace RuvoDesignKit {

/// The environment key behind `accessibilityReduceMotion`; where nobody set it, the desktop's setting is read.
struct AccessibilityReduceMotionKey {
    static const Platform::Views::EnvironmentKey<std::optional<bool>> key;
};

/// Whether motion is to be kept to plain fades: the value set in `environment`, else the desktop's setting.
[[nodiscard]] bool accessibilityReduceMotion(const Platform::Views::EnvironmentValues& environment);
void setAccessibilityReduceMotion(Platform::Views::EnvironmentValues& environment, bool reduceMotion);

/// The desktop's setting, read once: true when the GNOME interface setting "enable-animations" is off; false where
/// that schema is not installed.
[[nodiscard]] bool systemReduceMotion();

} // namespace RuvoDesignKit
