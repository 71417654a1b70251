#pragma once

#include <Platform/Views/ColorScheme.hpp>
#include <Platform/Views/EnvironmentKey.hpp>
#include <Platform/Views/LayoutDirection.hpp>

namespace Platform::Views {

/// The environment values the toolkit itself reads from every widget; the widget side fills them in.
struct BuiltInEnvironment {
    static const EnvironmentKey<ColorScheme> colorScheme;
    static const EnvironmentKey<bool> isEnabled;
    static const EnvironmentKey<LayoutDirection> layoutDirection;
    /// Device pixels per point of the widget's screen.
    static const EnvironmentKey<double> displayScale;
};

} // namespace Platform::Views
