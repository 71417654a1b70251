#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "markdown-text-view": a rendered reply with a heading, a list, a table, a code block and a quote, part of it
/// selected (the cards and bars are the decorations' and not drawn here).
[[nodiscard]] Platform::Views::ScreenshotEntry markdownTextViewScreenshot();
/// "markdown-loading-placeholder": the skeleton lines of a long text still being laid out.
[[nodiscard]] Platform::Views::ScreenshotEntry markdownLoadingPlaceholderScreenshot();

} // namespace RuvoDesignKit
