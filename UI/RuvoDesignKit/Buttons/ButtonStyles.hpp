#pragma once

#include <RuvoDesignKit/Buttons/ButtonRole.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/ColorScheme.hpp>

#include <array>
#include <optional>
#include <vector>

namespace RuvoDesignKit {

struct GradientStop {
    Platform::RichText::Color color;
    double location;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

/// A button's background: a colour (adaptively blended or not), clear, or a leading-to-trailing gradient.
struct ButtonFill {
    enum class Kind { color, clear, gradient };
    Kind kind = Kind::clear;
    Platform::RichText::Color color = Platform::RichText::Color::system(Platform::RichText::SystemColor::clear);
    bool adaptiveBlend = false;
    /// The gradient's stops, leading first; empty for the other kinds.
    std::vector<GradientStop> stops;

    [[nodiscard]] static ButtonFill clear() { return ButtonFill{}; }
    [[nodiscard]] static ButtonFill solid(const Platform::RichText::Color& color, bool adaptiveBlend) {
        return {Kind::color, color, adaptiveBlend, {}};
    }
    friend bool operator==(const ButtonFill&, const ButtonFill&) = default;
};

struct ButtonShadow {
    Platform::RichText::Color color;
    double radius;
    double x;
    double y;
    friend bool operator==(const ButtonShadow&, const ButtonShadow&) = default;
};

/// What the call-to-action style reads when it draws.
struct CTAButtonState {
    bool isEnabled = true;
    Platform::Views::ColorScheme colorScheme = Platform::Views::ColorScheme::light;
    /// Present while loading, whatever its value.
    std::optional<double> loadingGradientPhase;
    bool isHovering = false;
    bool isPressed = false;
};

struct CTAButtonLook {
    Platform::RichText::Color labelColor;
    Platform::Views::ColorScheme labelColorScheme;
    Platform::Views::ColorScheme buttonColorScheme;
    ButtonFill fill;
    Platform::RichText::Color borderColor;
    double borderWidth = 0.5;
    double verticalPadding = 10;
    double horizontalPadding;
    bool stretches;
    double height;
    double cornerRadius = 34;
    double scale;
    /// The primary role's shadow layer (corner radius 12, two shadows); none for the other roles.
    std::optional<double> shadowOverlayOpacity;
    double shadowOverlayCornerRadius = 12;
    std::array<ButtonShadow, 2> shadowOverlayShadows;
    /// Bound to changes of `isEnabled` only; the press and the hover do not animate.
    Platform::Views::Animation enabledAnimation = Platform::Views::Animation::spring(0.5, 1, 0);
};

/// The style of every call-to-action button: a 34-point pill whose looks follow role, state and loading.
struct CTAButtonStyle {
    UIRole role;
    ButtonSize buttonSize;
    double height;

    [[nodiscard]] CTAButtonLook look(const CTAButtonState& state) const;
    /// The loading gradient's stops at phase `phase` (0...1), leading first.
    [[nodiscard]] static std::array<GradientStop, 4> loadingGradientStops(double phase);
};

/// The hover change of the glass, input and push styles.
[[nodiscard]] Platform::Views::Animation buttonHoverAnimation();

/// The glass style: the label on the glass material, clipped to its shape, with a hairline border and two shadows.
struct GlassButtonLook {
    Platform::RichText::Color labelColor;
    Platform::RichText::Color borderColor;
    double borderWidth = 0.5;
    double scale;
    std::array<ButtonShadow, 2> shadows;
};
[[nodiscard]] GlassButtonLook glassButtonLook(bool isHovering, bool isPressed);

/// The input style: no background, a circular hit area.
struct InputButtonLook {
    Platform::RichText::Color labelColor;
    double scale;
};
[[nodiscard]] InputButtonLook inputButtonLook(bool isHovering, bool isPressed);

/// The push style: an adaptively blended fill under a 12-point corner, lifted on hover.
struct PushButtonLook {
    Platform::RichText::Color fill;
    Platform::RichText::Color labelColor;
    double cornerRadius = 12;
    double scale;
    ButtonShadow shadow;
    /// The title's thin-material chip shows while pressed.
    bool showsTitleChip;
};
[[nodiscard]] PushButtonLook pushButtonLook(bool isEnabled, bool isHovering, bool isPressed);

} // namespace RuvoDesignKit
