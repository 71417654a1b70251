#pragma once

#include <Platform/Views/Point.hpp>
#include <Platform/Views/Size.hpp>

#include <array>

namespace RuvoDesignKit {

/// The rounded-rectangle outline the input glow travels along: four sides in clockwise order on screen (y grows
/// downwards), each followed by a quarter circle of `radius()` turning clockwise. The corners are always circular.
class BorderPath {
public:
    struct Vector {
        double dx = 0;
        double dy = 0;
        friend constexpr bool operator==(Vector, Vector) = default;
    };
    struct Side {
        Platform::Views::Point start;
        Vector direction;
        double length = 0;
        friend constexpr bool operator==(const Side&, const Side&) = default;
    };
    /// A point on the outline and the unit tangent there, pointing the way the glow travels.
    struct Position {
        Platform::Views::Point point;
        Vector tangent;
        /// The unit normal towards the inside of the rectangle.
        [[nodiscard]] constexpr Vector inwardNormal() const { return {-tangent.dy, tangent.dx}; }
        friend constexpr bool operator==(const Position&, const Position&) = default;
    };

    /// The radius is clamped to half of either side and to at least 0.
    BorderPath(Platform::Views::Size size, double cornerRadius);

    [[nodiscard]] Platform::Views::Size size() const { return size_; }
    /// The corner radius after clamping.
    [[nodiscard]] double radius() const { return radius_; }
    /// Top (left to right), right (down), bottom (right to left), left (up).
    [[nodiscard]] const std::array<Side, 4>& sides() const { return sides_; }
    [[nodiscard]] double perimeter() const;
    /// The position `distance` points along the outline from the middle of the top-left corner arc; any distance,
    /// negative ones included, wraps onto the outline.
    [[nodiscard]] Position point(double distance) const;

    friend bool operator==(const BorderPath&, const BorderPath&) = default;

private:
    Platform::Views::Size size_;
    double radius_ = 0;
    std::array<Side, 4> sides_;
};

} // namespace RuvoDesignKit
