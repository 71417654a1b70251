#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoComponents {

/// "chat-view": a finished exchange with a tool group and a card, in the companion form and in the classic form.
[[nodiscard]] Platform::Views::ScreenshotEntry chatViewScreenshot();

} // namespace RuvoComponents
