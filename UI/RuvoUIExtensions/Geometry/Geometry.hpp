#pragma once

#include <Platform/Views/Point.hpp>
#include <Platform/Views/Rect.hpp>
#include <Platform/Views/Size.hpp>

#include <cmath>

namespace RuvoUIExtensions {

/// A pair of 32-bit floats, the form vector maths and shaders take points and sizes in.
struct Float2 {
    float x = 0;
    float y = 0;

    friend constexpr bool operator==(Float2, Float2) = default;
};

/// The Euclidean distance between two points.
[[nodiscard]] inline double distance(Platform::Views::Point from, Platform::Views::Point to) {
    return std::hypot(to.x - from.x, to.y - from.y);
}

/// The point at the rectangle's mid x and mid y.
[[nodiscard]] constexpr Platform::Views::Point center(const Platform::Views::Rect& rect) {
    return {rect.midX(), rect.midY()};
}

/// A rectangle of the same width and height whose centre is `point`.
[[nodiscard]] constexpr Platform::Views::Rect centered(const Platform::Views::Rect& rect,
                                                       Platform::Views::Point point) {
    return {point.x - rect.width() / 2, point.y - rect.height() / 2, rect.width(), rect.height()};
}

/// Each coordinate narrowed to 32 bits.
[[nodiscard]] constexpr Float2 simd(Platform::Views::Point point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}
[[nodiscard]] constexpr Float2 simd(Platform::Views::Size size) {
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

/// The two floats widened to 64 bits.
[[nodiscard]] constexpr Platform::Views::Point point(Float2 pair) {
    return {static_cast<double>(pair.x), static_cast<double>(pair.y)};
}
[[nodiscard]] constexpr Platform::Views::Size size(Float2 pair) {
    return {static_cast<double>(pair.x), static_cast<double>(pair.y)};
}

} // namespace RuvoUIExtensions
