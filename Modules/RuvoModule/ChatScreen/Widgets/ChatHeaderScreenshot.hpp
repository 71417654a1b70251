#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoModule {

/// "chat-header": the header with its clear button enabled, under the pointer, and disabled over an empty chat.
[[nodiscard]] Platform::Views::ScreenshotEntry chatHeaderScreenshot();
/// "chat-clear-question": the question the clear button asks over a chat of 12 messages.
[[nodiscard]] Platform::Views::ScreenshotEntry chatClearQuestionScreenshot();

} // namespace RuvoModule
