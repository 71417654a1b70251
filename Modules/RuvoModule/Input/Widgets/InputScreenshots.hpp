#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoModule {

/// "chat-input": the input bar empty (with the suggestion chips under it), with typed text, stopping a submit and
/// listening.
[[nodiscard]] Platform::Views::ScreenshotEntry chatInputScreenshot();

} // namespace RuvoModule
