/*
 * Lays a rounded rectangle out as straight sides joined by quarter circles and turns a distance
 * along it into a point and a tangent. The constructor fixes radius and sides; `point` then walks
 * them in order, using up the distance.
 */
#include <RuvoDesignKit/Input/BorderPath.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RuvoDesignKit {

using Platform::Views::Point;
using Platform::Views::Size;

BorderPath::BorderPath(Size size, double cornerRadius) : size_(size) {
    const double w = size.width;
    const double h = size.height;
    // A 200 by 40 box asked for radius 30 gets 20, which leaves its vertical sides with length 0.
    radius_ = std::max(std::min({cornerRadius, w / 2, h / 2}), 0.0);
    const double r = radius_;
    sides_ = {{
        {{r, 0}, {1, 0}, w - 2 * r},
        {{w, r}, {0, 1}, h - 2 * r},
        {{w - r, h}, {-1, 0}, w - 2 * r},
        {{0, h - r}, {0, -1}, h - 2 * r},
    }};
}

double BorderPath::perimeter() const {
    return 2 * (size_.width + size_.height - 4 * radius_) + 2 * std::numbers::pi * radius_;
}

BorderPath::Position BorderPath::point(double distance) const {
    const double r = radius_;
    const double arc = std::numbers::pi * r / 2;
    const double total = perimeter();
    const Position first{sides_[0].start, sides_[0].direction};
    if (total <= 0) {
        return first;
    }
    double t = std::fmod(distance - arc / 2, total);
    // `fmod` keeps the sign: distance 0 becomes minus half an arc and wraps to the middle of the
    // last corner.
    if (t < 0) {
        t += total;
    }
    for (const auto& side : sides_) {
        const auto [dx, dy] = side.direction;
        if (t <= side.length) {
            return {{side.start.x + t * dx, side.start.y + t * dy}, side.direction};
        }
        t -= side.length;
        // With radius 0 this is false, as `t` is above 0 here, so `t / r` never divides by zero.
        if (t <= arc) {
            const double theta = t / r;
            const Point end{side.start.x + side.length * dx, side.start.y + side.length * dy};
            const Vector n{-dy, dx};
            const double along = std::sin(theta);
            const double across = 1 - std::cos(theta);
            return {{end.x + r * (along * dx + across * n.dx), end.y + r * (along * dy + across * n.dy)},
                    {std::cos(theta) * dx + along * n.dx, std::cos(theta) * dy + along * n.dy}};
        }
        t -= arc;
    }
    return first;
}

} // namespace RuvoDesignKit
