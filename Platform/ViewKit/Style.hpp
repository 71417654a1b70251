#pragma once

#include <Platform/ViewKit/ColorPalette.hpp>
#include <Platform/ViewKit/FontStyle.hpp>

#include <optional>

namespace Platform::ViewKit {

enum class TextAlignment { natural, left, center, right };
/// How a rounded corner bends: a circular arc, or the continuous curve of the platform's squircles.
enum class CornerCurve { circular, continuous };

/// The looks of a view, made of optional parts; a part left absent leaves that look as it is. Built with
/// `StyleBuilder`, applied through a widget's style proxy. Named styles are made once per process (function-local
/// statics that answer `const Style&`).
struct Style {
    struct Multiline {
        TextAlignment alignment = TextAlignment::natural;
        /// 0: unlimited.
        int numberOfLines = 0;
        friend bool operator==(const Multiline&, const Multiline&) = default;
    };
    struct TextColor {
        ColorPalette color;
        /// Replaces the colour's own alpha when given.
        std::optional<double> alpha;
        friend bool operator==(const TextColor&, const TextColor&) = default;
    };
    struct Corners {
        double radius = 0;
        CornerCurve curve = CornerCurve::circular;
        friend bool operator==(const Corners&, const Corners&) = default;
    };

    std::optional<Multiline> multiline;
    std::optional<FontStyle> font;
    std::optional<TextColor> textColor;
    std::optional<ColorPalette> backgroundColor;
    std::optional<Corners> corners;

    /// This style with every part that `other` sets taken from `other`.
    [[nodiscard]] Style joined(const Style& other) const;

    friend bool operator==(const Style&, const Style&) = default;
};

/// Joins style parts in order; a later part wins over an earlier one of the same kind.
class StyleBuilder {
public:
    StyleBuilder() = default;
    explicit StyleBuilder(Style base) : style_(std::move(base)) {}

    StyleBuilder& multiline(TextAlignment alignment, int numberOfLines);
    StyleBuilder& text(FontStyle font);
    StyleBuilder& monospacedDigits(FontStyle font);
    StyleBuilder& textColor(ColorPalette color, std::optional<double> alpha = std::nullopt);
    StyleBuilder& backgroundColor(ColorPalette color);
    StyleBuilder& cornerRadius(double radius, CornerCurve curve = CornerCurve::circular);
    StyleBuilder& adding(const Style& style);

    [[nodiscard]] Style build() const { return style_; }

private:
    Style style_;
};

} // namespace Platform::ViewKit
