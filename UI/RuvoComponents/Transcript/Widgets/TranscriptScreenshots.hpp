#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoComponents {

/// "assistant-message": a reply still streaming, a settled one voted up and one voted down with its reason form in
/// the companion form, and a settled reply in the classic form.
[[nodiscard]] Platform::Views::ScreenshotEntry assistantMessageScreenshot();

/// "user-message": a text request, one with attachments and a long collapsed one, in the companion form and (with
/// the hover copy control shown on the first) in the classic form.
[[nodiscard]] Platform::Views::ScreenshotEntry userMessageScreenshot();

/// "system-message": the memory-saved line in both forms, also narrowed below its text's width.
[[nodiscard]] Platform::Views::ScreenshotEntry systemMessageScreenshot();

/// "file-output-message": a produced file and a list of two in both forms.
[[nodiscard]] Platform::Views::ScreenshotEntry fileOutputMessageScreenshot();

} // namespace RuvoComponents
