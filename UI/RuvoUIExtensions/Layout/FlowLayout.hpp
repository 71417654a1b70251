#pragma once

#include <Platform/Views/Point.hpp>
#include <Platform/Views/Rect.hpp>
#include <Platform/Views/Size.hpp>

#include <optional>
#include <span>
#include <vector>

namespace RuvoUIExtensions {

/// Rows of items left to right in their order, like words in a paragraph: a new row starts whenever the next item
/// would cross the available width. Items keep their ideal sizes and are top-aligned in their row; one spacing
/// separates neighbours in a row and rows from each other. Reads no layout direction.
class FlowLayout {
public:
    struct Arrangement {
        /// One top-leading offset per item, in order.
        std::vector<Platform::Views::Point> offsets;
        /// The widest row's extent and the bottom of the last row.
        Platform::Views::Size size;

        friend bool operator==(const Arrangement&, const Arrangement&) = default;
    };

    explicit FlowLayout(double spacing = 8) : spacing_(spacing) {}

    [[nodiscard]] double spacing() const { return spacing_; }

    /// The rows of `sizes` within `width`. An item wraps when its right edge would be strictly beyond `width`,
    /// also on the still empty first row.
    [[nodiscard]] Arrangement arrange(std::span<const Platform::Views::Size> sizes, double width) const;
    /// The size needed for a proposed width; without one everything is one row. A proposed height is ignored.
    [[nodiscard]] Platform::Views::Size sizeThatFits(std::optional<double> proposedWidth,
                                                     std::span<const Platform::Views::Size> sizes) const;
    /// The top-leading points of the items in `bounds`, arranged at the bounds' width.
    [[nodiscard]] std::vector<Platform::Views::Point> placements(const Platform::Views::Rect& bounds,
                                                                 std::span<const Platform::Views::Size> sizes) const;

private:
    double spacing_;
};

} // namespace RuvoUIExtensions
