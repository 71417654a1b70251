#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace RuvoDesignKit {

/// The least contrast a symbol needs against its surface, and the least for small text.
inline constexpr double symbolContrast = 3;
inline constexpr double smallTextContrast = 4.5;

/// The contrast ratio of two colours taken as opaque, from 1 (alike) to 21 (black on white).
[[nodiscard]] inline double contrastRatio(const QColor& first, const QColor& second) {
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// `top` laid over the opaque `ground`, as the eye sees a translucent colour there.
[[nodiscard]] inline QColor over(const QColor& top, const QColor& ground) {
    const double alpha = top.alphaF();
    const auto mix = [alpha](double a, double b) { return static_cast<float>(a * alpha + b * (1 - alpha)); };
    return QColor::fromRgbF(mix(top.redF(), ground.redF()), mix(top.greenF(), ground.greenF()),
                            mix(top.blueF(), ground.blueF()));
}

/// `preferred` when it reaches `minimum` against `surface`; otherwise whichever of `fallbacks` stands out most.
[[nodiscard]] inline QColor readableOn(const QColor& surface, const QColor& preferred,
                                       std::initializer_list<QColor> fallbacks, double minimum = symbolContrast) {
    if (contrastRatio(preferred, surface) >= minimum) {
        return preferred;
    }
    QColor best = preferred;
    for (const QColor& candidate : fallbacks) {
        if (contrastRatio(candidate, surface) > contrastRatio(best, surface)) {
            best = candidate;
        }
    }
    return best;
}

/// `preferred` when it reaches `minimum` against `surface`; otherwise `preferred`, as it shows there, taken towards
/// black on a light surface or white on a dark one just far enough to reach it, so that it keeps its hue. A shade
/// it makes clears the floor by a twentieth, which the rounding of blended and drawn pixels cannot take away.
[[nodiscard]] inline QColor deepenedOn(const QColor& surface, const QColor& preferred, double minimum) {
    const QColor start = over(preferred, surface);
    if (contrastRatio(start, surface) >= minimum) {
        return preferred;
    }
    QColor end = contrastRatio(Qt::black, surface) >= contrastRatio(Qt::white, surface) ? Qt::black : Qt::white;
    constexpr int steps = 50;
    for (int step = 1; step < steps; ++step) {
        end.setAlphaF(static_cast<float>(step) / steps);
        const QColor shade = over(end, start);
        if (contrastRatio(shade, surface) >= minimum * 1.05) {
            return shade;
        }
    }
    end.setAlphaF(1);
    return end;
}

} // namespace RuvoDesignKit
