#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoComponents {

/// "assistant-message": a reply still streaming and a settled one with votes (up chosen) in the companion form,
/// and a settled reply in the classic form.
[[nodiscard]] Platform::Views::ScreenshotEntry assistantMessageScreenshot();

} // namespace RuvoComponents
