#pragma once

#include <Platform/RichText/Color.hpp>
#include <Platform/RichText/Font.hpp>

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

} // namespace RuvoComponents
