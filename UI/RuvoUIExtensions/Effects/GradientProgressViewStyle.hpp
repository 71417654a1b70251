#pragma once

#include <Platform/Views/ColorScheme.hpp>
#include <Platform/Views/LayoutDirection.hpp>
#include <Platform/Views/Point.hpp>
#include <Platform/Views/Rect.hpp>

#include <optional>
#include <vector>

namespace RuvoUIExtensions {

/// An sRGB colour with opacity, components from 0 to 1.
struct GradientColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;

    [[nodiscard]] static constexpr GradientColor white(double opacity) { return {1, 1, 1, opacity}; }
    [[nodiscard]] static constexpr GradientColor black(double opacity) { return {0, 0, 0, opacity}; }

    friend constexpr bool operator==(const GradientColor&, const GradientColor&) = default;
};

/// A linear gradient: colour stops at locations from 0 to 1 along the line from `startPoint` to `endPoint`, both
/// unit points of the filled shape ((0, 0) its leading top corner, (1, 1) its trailing bottom one).
struct LinearGradient {
    struct Stop {
        GradientColor color;
        double location = 0;
        friend constexpr bool operator==(const Stop&, const Stop&) = default;
    };

    std::vector<Stop> stops;
    Platform::Views::Point startPoint{0, 0.5};
    Platform::Views::Point endPoint{1, 0.5};

    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

/// A thin bar with rounded ends: a track carrying two one-point inner shadows, and over it a horizontal gradient
/// filling the completed fraction from the leading edge, the whole clipped to the track's rounded outline.
struct GradientProgressViewStyle {
    /// An inner shadow of the track: its colour, blur radius and offset, in points.
    struct InnerShadow {
        GradientColor color;
        double radius = 0;
        double x = 0;
        double y = 0;
        friend constexpr bool operator==(const InnerShadow&, const InnerShadow&) = default;
    };

    /// The track's colours for one colour scheme.
    struct Track {
        GradientColor fill;
        InnerShadow firstShadow;
        InnerShadow secondShadow;
        friend constexpr bool operator==(const Track&, const Track&) = default;
    };

    /// Read from the environment where the bar is drawn.
    Platform::Views::ColorScheme colorScheme = Platform::Views::ColorScheme::light;
    LinearGradient gradient;
    double height = 0;
    double cornerRadius = 0;

    GradientProgressViewStyle(LinearGradient gradient, double height, double cornerRadius);

    /// The track of `scheme`: the light table for light, the dark one for every other scheme.
    [[nodiscard]] static Track track(Platform::Views::ColorScheme scheme);
    [[nodiscard]] Track track() const { return track(colorScheme); }

    /// The fill's rectangle over `trackRect`: the track scaled horizontally by the fraction (0 without one) about
    /// the middle of its leading edge. It may reach past the track; the clip cuts it there.
    [[nodiscard]] static Platform::Views::Rect
    fillRect(const Platform::Views::Rect& trackRect, std::optional<double> fraction,
             Platform::Views::LayoutDirection direction = Platform::Views::LayoutDirection::leftToRight);
    /// The part of the fill that shows: `fillRect` cut to the track; empty without a fraction.
    [[nodiscard]] static Platform::Views::Rect
    visibleFillRect(const Platform::Views::Rect& trackRect, std::optional<double> fraction,
                    Platform::Views::LayoutDirection direction = Platform::Views::LayoutDirection::leftToRight);

    friend bool operator==(const GradientProgressViewStyle&, const GradientProgressViewStyle&) = default;
};

/// The style over `colors`, evenly spaced from the leading edge to the trailing one (a single colour fills
/// uniformly).
[[nodiscard]] GradientProgressViewStyle gradient(const std::vector<GradientColor>& colors, double height,
                                                 double cornerRadius);

} // namespace RuvoUIExtensions
