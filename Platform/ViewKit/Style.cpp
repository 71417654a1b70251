#include <Platform/ViewKit/Style.hpp>

namespace Platform::ViewKit {

namespace {
template <typename T> void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from) {
        into = from;
    }
}
} // namespace

Style Style::joined(const Style& other) const {
    auto result = *this;
    take(result.multiline, other.multiline);
    take(result.font, other.font);
    take(result.textColor, other.textColor);
    take(result.backgroundColor, other.backgroundColor);
    take(result.corners, other.corners);
    return result;
}

StyleBuilder& StyleBuilder::multiline(TextAlignment alignment, int numberOfLines) {
    style_.multiline = Style::Multiline{alignment, numberOfLines < 0 ? 0 : numberOfLines};
    return *this;
}

StyleBuilder& StyleBuilder::text(FontStyle font) {
    style_.font = font;
    return *this;
}

StyleBuilder& StyleBuilder::monospacedDigits(FontStyle font) {
    style_.font = font.withMonospacedDigits();
    return *this;
}

StyleBuilder& StyleBuilder::textColor(ColorPalette color, std::optional<double> alpha) {
    style_.textColor = Style::TextColor{std::move(color), alpha};
    return *this;
}

StyleBuilder& StyleBuilder::backgroundColor(ColorPalette color) {
    style_.backgroundColor = std::move(color);
    return *this;
}

StyleBuilder& StyleBuilder::cornerRadius(double radius, CornerCurve curve) {
    style_.corners = Style::Corners{radius, curve};
    return *this;
}

StyleBuilder& StyleBuilder::adding(const Style& style) {
    style_ = style_.joined(style);
    return *this;
}

} // namespace Platform::ViewKit
