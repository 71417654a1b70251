#include <RuvoUIExtensions/Effects/GradientProgressViewStyle.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace RuvoUIExtensions {

using Platform::Views::ColorScheme;
using Platform::Views::LayoutDirection;
using Platform::Views::Rect;

GradientProgressViewStyle::GradientProgressViewStyle(LinearGradient gradient, double height, double cornerRadius)
    : gradient(std::move(gradient)), height(height), cornerRadius(cornerRadius) {}

GradientProgressViewStyle gradient(const std::vector<GradientColor>& colors, double height, double cornerRadius) {
    LinearGradient linear;
    for (std::size_t index = 0; index < colors.size(); ++index) {
        const double location = colors.size() == 1 ? 0 : double(index) / double(colors.size() - 1);
        linear.stops.push_back({colors[index], location});
    }
    return {std::move(linear), height, cornerRadius};
}

GradientProgressViewStyle::Track GradientProgressViewStyle::track(ColorScheme scheme) {
    if (scheme == ColorScheme::light) {
        return {
            GradientColor::white(0.75), {GradientColor::white(1.0), 1, 0, -1}, {GradientColor::black(0.15), 1, 0, 1}};
    }
    return {GradientColor::white(0.05), {GradientColor::white(0.45), 1, 0, -1}, {GradientColor::black(0.25), 1, 0, 1}};
}

Rect GradientProgressViewStyle::fillRect(const Rect& trackRect, std::optional<double> fraction,
                                         LayoutDirection direction) {
    const Rect track = trackRect.standardized();
    const double width = track.width() * fraction.value_or(0);
    if (direction == LayoutDirection::rightToLeft) {
        return {track.maxX() - width, track.minY(), width, track.height()};
    }
    return {track.minX(), track.minY(), width, track.height()};
}

Rect GradientProgressViewStyle::visibleFillRect(const Rect& trackRect, std::optional<double> fraction,
                                                LayoutDirection direction) {
    const Rect track = trackRect.standardized();
    const Rect fill = fillRect(track, fraction, direction).standardized();
    const double left = std::max(fill.minX(), track.minX());
    const double right = std::min(fill.maxX(), track.maxX());
    return {std::min(left, right), track.minY(), std::max(0.0, right - left), track.height()};
}

} // namespace RuvoUIExtensions
