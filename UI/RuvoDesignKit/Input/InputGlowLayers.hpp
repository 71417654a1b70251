#pragma once

#include <RuvoDesignKit/Input/BorderPath.hpp>
#include <RuvoDesignKit/Input/InputGlowPlay.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/Views/Point.hpp>

#include <array>

namespace RuvoDesignKit {

/// One blurred coloured disc of the glow, placed relative to its head.
struct InputGlowSpot {
    /// Its place in the stack, 1 at the bottom; layer 2 is the tail.
    int layer = 0;
    Platform::RichText::Color color;
    /// Applied to the colour before blurring.
    double opacity = 1;
    double diameter = 0;
    double blurRadius = 0;
    /// Points forward along the outline from the head.
    double along = 0;
    /// Points towards the inside of the rectangle.
    double across = 0;
    friend bool operator==(const InputGlowSpot&, const InputGlowSpot&) = default;
};

/// One circle of the tail: its offset along the outline from the head and its radius.
struct InputGlowTailEntry {
    double offset = 0;
    double radius = 0;
    friend constexpr bool operator==(InputGlowTailEntry, InputGlowTailEntry) = default;
};

/// The constant layers of the glow, built once and shared.
struct InputGlowLayers {
    static constexpr double tailBlurRadius = 18.2;
    /// How far the tail's circles sit inside the outline.
    static constexpr double tailInset = 9.2;

    /// Layers 1, 3, 4 and 5 in stacking order.
    [[nodiscard]] static const std::array<InputGlowSpot, 4>& spots();
    [[nodiscard]] static const std::array<InputGlowTailEntry, 12>& tailProfile();
    /// The tail's fill: "Colors/DynamicInput/gradient5".
    [[nodiscard]] static const Platform::RichText::Color& tailColor();
};

/// Where everything of one glow frame lies, in the outline's coordinates.
struct InputGlowFrame {
    struct Circle {
        Platform::Views::Point centre;
        double radius = 0;
        friend constexpr bool operator==(Circle, Circle) = default;
    };
    /// The centres of `InputGlowLayers::spots()`, in their order.
    std::array<Platform::Views::Point, 4> spotCentres;
    std::array<Circle, 12> tail;
    double opacity = 0;

    /// The frame of `travel` on `border`.
    [[nodiscard]] static InputGlowFrame make(const BorderPath& border, Travel travel);

    friend constexpr bool operator==(const InputGlowFrame&, const InputGlowFrame&) = default;
};

} // namespace RuvoDesignKit
