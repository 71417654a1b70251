#pragma once

#include <RuvoDesignKit/Markdown/MarkdownTextMeasuring.hpp>

namespace RuvoDesignKit {

/// Measures with the toolkit's text layout, in the fonts the text view will draw. On the main thread or the layout
/// thread: the toolkit's font engines belong to the thread that loaded them, and only those two keep theirs.
class MarkdownQtTextMeasurer final : public MarkdownTextMeasuring {
public:
    [[nodiscard]] double width(const Platform::RichText::AttributedString& text) const override;
    /// Resolves the document's font and converts each font once for all of `texts`.
    [[nodiscard]] std::vector<double>
    widths(const std::vector<Platform::RichText::AttributedString>& texts) const override;
};

/// Makes the toolkit measurer the shared one; programs and widget tests call it once at start.
void installQtTextMeasurer();

} // namespace RuvoDesignKit
