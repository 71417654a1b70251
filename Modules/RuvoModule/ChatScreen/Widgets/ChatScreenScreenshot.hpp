#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoModule {

/// "chat-screen": the chat screen over an empty chat, with its intro, beside one with a short exchange.
[[nodiscard]] Platform::Views::ScreenshotEntry chatScreenScreenshot();

} // namespace RuvoModule
