/*
 * Holds the fixed shape of the glow and places it on an outline for one moment of its travel.
 * `InputGlowFrame::make` adds the offset of each spot and tail entry to the travelled distance,
 * asks the border for the point there and shifts it along the inward normal. The tables are built
 * once, on first use.
 */
#include <RuvoDesignKit/Input/InputGlowLayers.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>

#include <cmath>
#include <cstddef>

namespace RuvoDesignKit {

using Platform::Views::Point;

const std::array<InputGlowSpot, 4>& InputGlowLayers::spots() {
    static const std::array<InputGlowSpot, 4> table{{
        {1, AppColor::DynamicInput::gradient1(), 1, 48, 18.2, -40.1, 13.4},
        {3, AppColor::DynamicInput::gradient4(), 1, 52, 9.93, 0, -1.9},
        {4, AppColor::DynamicInput::gradient3(), 1, 29, 18.2, 74.5, 6.3},
        {5, AppColor::DynamicInput::gradient2(), 0.6, 29, 9.93, 24.8, 0.5},
    }};
    return table;
}

const std::array<InputGlowTailEntry, 12>& InputGlowLayers::tailProfile() {
    static const auto table = [] {
        std::array<InputGlowTailEntry, 12> entries;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            // `u` runs from -154 to 154 in steps of 28. The first entry gets offset -263.6 and
            // radius about 11.2; `x` stays within 0.91 of zero, so the root is real.
            const double u = double(j) * 308 / 11 - 154;
            const double x = u / 169.5;
            entries[j] = {u - 109.6, std::sqrt(1 - x * x) * 24 * 1.12};
        }
        return entries;
    }();
    return table;
}

const Platform::RichText::Color& InputGlowLayers::tailColor() {
    return AppColor::DynamicInput::gradient5();
}

namespace {

// A positive `by` moves into the rectangle, a negative one out of it.
Point inside(const BorderPath& border, double distance, double by) {
    const auto position = border.point(distance);
    const auto n = position.inwardNormal();
    return {position.point.x + by * n.dx, position.point.y + by * n.dy};
}

} // namespace

InputGlowFrame InputGlowFrame::make(const BorderPath& border, Travel travel) {
    InputGlowFrame frame;
    frame.opacity = travel.opacity;
    const auto& spots = InputGlowLayers::spots();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        frame.spotCentres[i] = inside(border, travel.distance + spots[i].along, spots[i].across);
    }
    const auto& profile = InputGlowLayers::tailProfile();
    for (std::size_t j = 0; j < profile.size(); ++j) {
        frame.tail[j] = {inside(border, travel.distance + profile[j].offset, InputGlowLayers::tailInset),
                         profile[j].radius};
    }
    return frame;
}

} // namespace RuvoDesignKit
