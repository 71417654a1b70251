#pragma once

#include <Platform/RichText/Color.hpp>
#include <Platform/RichText/Font.hpp>

#include <optional>

namespace RuvoDesignKit {

/// The fonts, colours and prompt inset of a query input.
struct QueryInputStyle {
    /// The typed text's font, handed to the editor.
    Platform::RichText::Font textFont;
    /// The prompt's and the measured text's font, also the field's own.
    Platform::RichText::Font promptFont;
    /// None: `AppColor.Text.tertiary` through the blended foreground style.
    std::optional<Platform::RichText::Color> promptColor;
    /// None: the editor keeps its own caret colour.
    std::optional<Platform::RichText::Color> caretColor;
    /// Padding above and below the prompt.
    double promptInset = 1.0;

    /// The 16-point regular system font, `Typography.body1`, no colours and an inset of 1; made once.
    [[nodiscard]] static const QueryInputStyle& defaultStyle();

    friend bool operator==(const QueryInputStyle&, const QueryInputStyle&) = default;
};

} // namespace RuvoDesignKit
