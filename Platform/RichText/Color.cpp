#include <Platform/RichText/Color.hpp>

#include <fmt/format.h>

#include <utility>

namespace Platform::RichText {

std::string_view name(SystemColor color) noexcept {
    switch (color) {
    case SystemColor::labelColor:
        return "labelColor";
    case SystemColor::secondaryLabelColor:
        return "secondaryLabelColor";
    case SystemColor::tertiaryLabelColor:
        return "tertiaryLabelColor";
    case SystemColor::quaternaryLabelColor:
        return "quaternaryLabelColor";
    case SystemColor::textColor:
        return "textColor";
    case SystemColor::linkColor:
        return "linkColor";
    case SystemColor::separatorColor:
        return "separatorColor";
    case SystemColor::clear:
        return "clear";
    case SystemColor::systemBlue:
        return "systemBlue";
    case SystemColor::systemGreen:
        return "systemGreen";
    case SystemColor::systemPurple:
        return "systemPurple";
    case SystemColor::systemOrange:
        return "systemOrange";
    case SystemColor::systemRed:
        return "systemRed";
    case SystemColor::systemYellow:
        return "systemYellow";
    case SystemColor::systemPink:
        return "systemPink";
    case SystemColor::systemGray:
        return "systemGray";
    case SystemColor::systemTeal:
        return "systemTeal";
    case SystemColor::systemIndigo:
        return "systemIndigo";
    case SystemColor::systemBrown:
        return "systemBrown";
    }
    return "labelColor";
}

Color Color::system(SystemColor color) noexcept {
    Color result;
    result.system_ = color;
    return result;
}

Color Color::asset(std::string name) {
    Color result;
    result.kind_ = Kind::asset;
    result.assetName_ = std::move(name);
    return result;
}

Color Color::sRGB(double red, double green, double blue, double alpha) {
    Color result;
    result.kind_ = Kind::sRGB;
    // Negative zero would print as "-0" and compare unequal in descriptions.
    const auto component = [](double value) { return value == 0 ? 0.0 : value; };
    result.red_ = component(red);
    result.green_ = component(green);
    result.blue_ = component(blue);
    result.alpha_ = component(alpha);
    return result;
}

std::string Color::description() const {
    switch (kind_) {
    case Kind::system:
        return std::string(name(system_));
    case Kind::asset:
        return assetName_;
    case Kind::sRGB:
        break;
    }
    return fmt::format("sRGB {} {} {} {}", red_, green_, blue_, alpha_);
}

} // namespace Platform::RichText

std::size_t std::hash<Platform::RichText::Color>::operator()(const Platform::RichText::Color& color) const {
    return std::hash<std::string>{}(color.description());
}
