#pragma once

#include <Platform/RichText/Color.hpp>
#include <Platform/Views/ColorScheme.hpp>

namespace RuvoDesignKit {

/// The round mark of a radio choice: a 16-point ring with a soft white inner shadow; when selected, covered by the
/// control tint with a white dot 4.8 across in the middle.
struct RadioButtonLook {
    static constexpr double side = 16;
    static constexpr double dotSide = 4.8;
    static constexpr double innerShadowOpacity = 0.1;
    static constexpr double innerShadowRadius = 2.5;

    Platform::RichText::Color ringColor;
    double ringOpacity = 1;
    bool showsDot = false;

    /// Black at 0.1 in the light scheme, the secondary label colour at 0.5 in the dark one.
    [[nodiscard]] static RadioButtonLook make(bool isSelected, Platform::Views::ColorScheme scheme);
    /// "Colors/Control/Tint", made once.
    [[nodiscard]] static const Platform::RichText::Color& tint();
    /// White, made once.
    [[nodiscard]] static const Platform::RichText::Color& dot();

    friend bool operator==(const RadioButtonLook&, const RadioButtonLook&) = default;
};

} // namespace RuvoDesignKit
