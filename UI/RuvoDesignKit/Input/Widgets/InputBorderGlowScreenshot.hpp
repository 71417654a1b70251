#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "input-border-glow": a 600 x 48 query field with its border glow caught 0.4 s, 1.0 s and 1.8 s into a play.
[[nodiscard]] Platform::Views::ScreenshotEntry inputBorderGlowScreenshot();

} // namespace RuvoDesignKit
