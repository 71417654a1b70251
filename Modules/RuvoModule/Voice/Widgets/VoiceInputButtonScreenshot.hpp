#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoModule {

/// "voice-input-button": the button idle, recognising, and recognising under the pointer.
[[nodiscard]] Platform::Views::ScreenshotEntry voiceInputButtonScreenshot();

} // namespace RuvoModule
