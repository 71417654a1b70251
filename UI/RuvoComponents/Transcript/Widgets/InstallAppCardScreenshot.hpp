#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoComponents {

/// "install-app-card": the card in the companion form and, installing, in the classic form.
[[nodiscard]] Platform::Views::ScreenshotEntry installAppCardScreenshot();

} // namespace RuvoComponents
