#include <RuvoUIExtensions/Layout/FlowLayout.hpp>

#include <algorithm>
#include <limits>

namespace RuvoUIExtensions {

using Platform::Views::Point;
using Platform::Views::Rect;
using Platform::Views::Size;

FlowLayout::Arrangement FlowLayout::arrange(std::span<const Size> sizes, double width) const {
    Arrangement result;
    result.offsets.reserve(sizes.size());
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    double maxX = 0;
    for (const Size& size : sizes) {
        if (x + size.width > width) {
            y += rowHeight + spacing_;
            x = 0;
            rowHeight = 0;
        }
        result.offsets.push_back({x, y});
        maxX = std::max(maxX, x + size.width);
        rowHeight = std::max(rowHeight, size.height);
        x += size.width + spacing_;
    }
    result.size = {maxX, y + rowHeight};
    return result;
}

Size FlowLayout::sizeThatFits(std::optional<double> proposedWidth, std::span<const Size> sizes) const {
    return arrange(sizes, proposedWidth.value_or(std::numeric_limits<double>::infinity())).size;
}

std::vector<Point> FlowLayout::placements(const Rect& bounds, std::span<const Size> sizes) const {
    auto points = arrange(sizes, bounds.width()).offsets;
    for (Point& point : points) {
        point = {bounds.minX() + point.x, bounds.minY() + point.y};
    }
    return points;
}

} // namespace RuvoUIExtensions
