#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "markdown-text-view": a rendered reply with a heading, a list, a table, a code block and a quote, part of it
/// selected (the cards and bars are the decorations' and not drawn here).
[[nodiscard]] Platform::Views::ScreenshotEntry markdownTextViewScreenshot();
/// "markdown-content": a reply with a table, two code blocks, a quote and a warning alert in the content host, with
/// its cards, panels, bars and code headers.
[[nodiscard]] Platform::Views::ScreenshotEntry markdownContentScreenshot();
/// Two tables wider than the view, one at its start and one scrolled.
[[nodiscard]] Platform::Views::ScreenshotEntry markdownWideTableScreenshot();
/// "markdown-content-placeholder": a long reply caught while its loading placeholder shows.
[[nodiscard]] Platform::Views::ScreenshotEntry markdownContentPlaceholderScreenshot();
/// "markdown-presets": one sample reply in each of the four style presets.
[[nodiscard]] Platform::Views::ScreenshotEntry markdownPresetsScreenshot();
/// "markdown-streaming": settled segments and a live tail of a reply still arriving.
[[nodiscard]] Platform::Views::ScreenshotEntry markdownStreamingScreenshot();
/// "markdown-loading-placeholder": the skeleton lines of a long text still being laid out.
[[nodiscard]] Platform::Views::ScreenshotEntry markdownLoadingPlaceholderScreenshot();

} // namespace RuvoDesignKit
