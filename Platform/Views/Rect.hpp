#pragma once

#include <Platform/Views/Point.hpp>
#include <Platform/Views/Size.hpp>

namespace Platform::Views {

/// A rectangle in points: an origin and a size that may be negative. The edge readings are those of the
/// standardised rectangle, and equality is exact (a rectangle and its standardised form differ).
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    /// The same area with a non-negative size: a negative side moves the origin to the other edge.
    [[nodiscard]] constexpr Rect standardized() const {
        Rect result = *this;
        if (result.size.width < 0) {
            result.origin.x += result.size.width;
            result.size.width = -result.size.width;
        }
        if (result.size.height < 0) {
            result.origin.y += result.size.height;
            result.size.height = -result.size.height;
        }
        return result;
    }

    [[nodiscard]] constexpr double minX() const { return standardized().origin.x; }
    [[nodiscard]] constexpr double midX() const { return minX() + width() / 2; }
    [[nodiscard]] constexpr double maxX() const { return minX() + width(); }
    [[nodiscard]] constexpr double minY() const { return standardized().origin.y; }
    [[nodiscard]] constexpr double midY() const { return minY() + height() / 2; }
    [[nodiscard]] constexpr double maxY() const { return minY() + height(); }
    [[nodiscard]] constexpr double width() const { return size.width < 0 ? -size.width : size.width; }
    [[nodiscard]] constexpr double height() const { return size.height < 0 ? -size.height : size.height; }

    /// True for a point on the minimum edges or inside; the maximum edges belong to the neighbouring rectangle.
    [[nodiscard]] constexpr bool contains(Point point) const {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Platform::Views
