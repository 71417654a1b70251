#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "buttons-cta": the three roles enabled, disabled and loading, compact and wide.
[[nodiscard]] Platform::Views::ScreenshotEntry ctaButtonsScreenshot();
/// "buttons-glass-input-push-copy": glass, titled glass, input, push and copy buttons at rest, hovered and pressed.
[[nodiscard]] Platform::Views::ScreenshotEntry glassInputPushCopyScreenshot();

} // namespace RuvoDesignKit
