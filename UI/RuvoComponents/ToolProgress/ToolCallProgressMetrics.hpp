#pragma once

#include <Platform/RichText/Color.hpp>
#include <Platform/RichText/Font.hpp>
#include <Platform/Views/Animation.hpp>

#include <optional>

namespace RuvoComponents {

/// Sizes, fonts and colours of the tool-call progress card that differ between the classic and the companion
/// window. Fonts are design tokens; colours literal values.
struct ToolCallProgressMetrics {
    enum class TitleFont { body3, body4 };
    enum class RowAlignment { top, center };
    struct ChevronFont {
        double pointSize;
        Platform::RichText::FontWeight weight;
        friend bool operator==(const ChevronFont&, const ChevronFont&) = default;
    };

    explicit ToolCallProgressMetrics(bool isClassic);

    double maxWidth;
    double inset;
    double collapsedHeight;
    TitleFont titleFont;
    /// None: the secondary text colour.
    std::optional<Platform::RichText::Color> titleColor;
    /// None: the title's font.
    std::optional<ChevronFont> chevronFont;
    /// None: the tertiary text colour.
    std::optional<Platform::RichText::Color> chevronColor;
    RowAlignment rowAlignment;
    double rowSpacing;
    double glyphSlot;
    std::optional<double> chevronSlot;
    std::optional<double> lineHeight;
    /// With a gap the verb and the title are two texts; without, one.
    std::optional<double> verbGap;

    /// Vertical padding of the header line: the inset with a title colour, else 10.
    [[nodiscard]] double headerVerticalPadding() const { return titleColor ? inset : 10; }

    friend bool operator==(const ToolCallProgressMetrics&, const ToolCallProgressMetrics&) = default;
};

/// How a shown header phrase gives way to the next: with reduce motion a cross-fade of 0.8 s; otherwise the old
/// phrase fades out moving up over 0.4 s and the new one fades in over 0.4 s after 0.4 s, the model's hold.
struct ToolCallPhraseTransition {
    struct Leg {
        double delay;
        Platform::Views::Animation animation;
        /// The leaving phrase moves up by its own height as it fades.
        bool movesUp;
        friend bool operator==(const Leg&, const Leg&) = default;
    };

    [[nodiscard]] static ToolCallPhraseTransition make(bool reduceMotion);

    Leg removal;
    Leg insertion;

    friend bool operator==(const ToolCallPhraseTransition&, const ToolCallPhraseTransition&) = default;
};

} // namespace RuvoComponents
