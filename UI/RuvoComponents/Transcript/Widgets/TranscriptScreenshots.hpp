#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoComponents {

/// "assistant-message": a reply still streaming, a settled one voted up and one voted down with its reason form in
/// the companion form, and a settled reply in the classic form.
[[nodiscard]] Platform::Views::ScreenshotEntry assistantMessageScreenshot();

} // namespace RuvoComponents
