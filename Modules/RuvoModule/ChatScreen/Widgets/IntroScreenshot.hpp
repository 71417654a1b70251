#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoModule {

/// "chat-intro": the intro with ample room, with room for the text only, and with too little room.
[[nodiscard]] Platform::Views::ScreenshotEntry chatIntroScreenshot();

} // namespace RuvoModule
