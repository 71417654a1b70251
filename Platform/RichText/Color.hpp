#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Platform::RichText {

/// The named colours of the system, which follow the light or dark appearance when resolved.
enum class SystemColor {
    labelColor,
    secondaryLabelColor,
    tertiaryLabelColor,
    quaternaryLabelColor,
    textColor,
    linkColor,
    separatorColor,
    clear,
    systemBlue,
    systemGreen,
    systemPurple,
    systemOrange,
    systemRed,
    systemYellow,
    systemPink,
    systemGray,
    systemTeal,
    systemIndigo,
    systemBrown,
};

/// The name of a system colour ("labelColor").
[[nodiscard]] std::string_view name(SystemColor color) noexcept;

/// A colour as text attributes carry it: a named system colour, a catalogue colour by its asset name, or an sRGB
/// value with opacity. Names are never resolved here; the design kit resolves them for an appearance.
class Color {
public:
    enum class Kind { system, asset, sRGB };

    [[nodiscard]] static Color system(SystemColor color) noexcept;
    /// A catalogue colour by its asset name ("Colors/Text/Primary").
    [[nodiscard]] static Color asset(std::string name);
    /// Components from 0 to 1.
    [[nodiscard]] static Color sRGB(double red, double green, double blue, double alpha = 1);

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    /// The system colour; only for `Kind::system`.
    [[nodiscard]] SystemColor systemColor() const noexcept { return system_; }
    /// The asset name; empty unless `Kind::asset`.
    [[nodiscard]] const std::string& assetName() const noexcept { return assetName_; }
    [[nodiscard]] double red() const noexcept { return red_; }
    [[nodiscard]] double green() const noexcept { return green_; }
    [[nodiscard]] double blue() const noexcept { return blue_; }
    [[nodiscard]] double alpha() const noexcept { return alpha_; }

    /// Stable text: the name for the named kinds ("labelColor", "Colors/Text/Primary"), and "sRGB r g b a" with each
    /// component in its shortest decimal form for the rest ("sRGB 1 0.5 0 1").
    [[nodiscard]] std::string description() const;

    friend bool operator==(const Color&, const Color&) = default;

private:
    Color() = default;

    Kind kind_ = Kind::system;
    SystemColor system_ = SystemColor::labelColor;
    std::string assetName_;
    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
    double alpha_ = 1;
};

} // namespace Platform::RichText

template <> struct std::hash<Platform::RichText::Color> {
    std::size_t operator()(const Platform::RichText::Color& color) const;
};
