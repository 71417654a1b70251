#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "design-tokens": the corner radii, the spacings, the animation timings and the environment readings of a view
/// under no setter and under one, each drawn as a catalogue variant.
[[nodiscard]] Platform::Views::ScreenshotEntry designTokensScreenshot();

} // namespace RuvoDesignKit
