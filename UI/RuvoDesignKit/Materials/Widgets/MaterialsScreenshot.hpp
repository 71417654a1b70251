#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "materials": every background material in its translucent and classic looks, and the tips card hovered and
/// pressed, over a soft coloured backdrop.
[[nodiscard]] Platform::Views::ScreenshotEntry materialsScreenshot();

} // namespace RuvoDesignKit
