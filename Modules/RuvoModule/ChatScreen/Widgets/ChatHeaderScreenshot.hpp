#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoModule {

/// "chat-header": the header with its clear button enabled, under the pointer, and disabled over an empty chat.
[[nodiscard]] Platform::Views::ScreenshotEntry chatHeaderScreenshot();

} // namespace RuvoModule
