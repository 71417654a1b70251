#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform::ViewKit {

/// An sRGB colour with an alpha from 0 to 1.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    double alpha = 1;

    /// The colour 0xRRGGBB with `alpha`, the same in either colour scheme.
    [[nodiscard]] static Color currentColorSchemeHex(std::uint32_t hex, double alpha);
    /// "#RRGGBB" or "#RRGGBBAA"; absent for anything else.
    [[nodiscard]] static std::optional<Color> fromHexText(std::string_view text);

    [[nodiscard]] Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace Platform::ViewKit
