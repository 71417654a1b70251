/*
 * Picks the ring's colour and opacity from the colour scheme and passes the selection on as
 * `showsDot`; the tint and dot colours ignore both.
 */
#include <RuvoDesignKit/Controls/RadioButtonLook.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>

namespace RuvoDesignKit {

using Platform::RichText::Color;

RadioButtonLook RadioButtonLook::make(bool isSelected, Platform::Views::ColorScheme scheme) {
    if (scheme == Platform::Views::ColorScheme::light) {
        return {Color::sRGB(0, 0, 0), 0.1, isSelected};
    }
    return {Color::system(Platform::RichText::SystemColor::secondaryLabelColor), 0.5, isSelected};
}

// Built on the first call and then kept until the program ends, so callers may hold the reference.
const Color& RadioButtonLook::tint() {
    static const Color color = RuvoDesignKitAsset::Colors::Control::tint.declarativeColor();
    return color;
}

const Color& RadioButtonLook::dot() {
    static const Color color = Color::sRGB(1, 1, 1);
    return color;
}

} // namespace RuvoDesignKit
