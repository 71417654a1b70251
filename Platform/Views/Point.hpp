#pragma once

namespace Platform::Views {

/// A position in points.
struct Point {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(Point, Point) = default;
};

} // namespace Platform::Views
