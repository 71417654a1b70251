#pragma once

#include <RuvoDesignKit/Markdown/MarkdownTextMeasuring.hpp>

namespace RuvoDesignKit {

/// Measures with the toolkit's text layout, in the fonts the text view will draw. Main thread only: the toolkit's
/// font engines belong to the thread that loaded them.
class MarkdownQtTextMeasurer final : public MarkdownTextMeasuring {
public:
    [[nodiscard]] double width(const Platform::RichText::AttributedString& text) const override;
};

/// Makes the toolkit measurer the shared one; programs and widget tests call it once at start.
void installQtTextMeasurer();

} // namespace RuvoDesignKit
