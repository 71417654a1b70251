#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "card-chrome": titled and untitled cards on the card material in the companion form, and a titled classic one.
[[nodiscard]] Platform::Views::ScreenshotEntry cardChromeScreenshot();

} // namespace RuvoDesignKit
