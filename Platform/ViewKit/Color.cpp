#include <Platform/ViewKit/Color.hpp>

#include <algorithm>
#include <charconv>

namespace Platform::ViewKit {

Color Color::currentColorSchemeHex(std::uint32_t hex, double alpha) {
    return {static_cast<std::uint8_t>((hex >> 16) & 0xFF), static_cast<std::uint8_t>((hex >> 8) & 0xFF),
            static_cast<std::uint8_t>(hex & 0xFF), std::clamp(alpha, 0.0, 1.0)};
}

std::optional<Color> Color::fromHexText(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto* first = text.data() + 1;
    const auto* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, 16);
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    if (text.size() == 7) {
        return currentColorSchemeHex(value, 1);
    }
    return currentColorSchemeHex(value >> 8, static_cast<double>(value & 0xFF) / 255.0);
}

} // namespace Platform::ViewKit
