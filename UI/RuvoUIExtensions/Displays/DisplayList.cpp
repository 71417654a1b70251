/*
 * Answers geometric questions about the displays: which ones adjoin, which holds or lies nearest a
 * point, which is primary, and how rectangles move between y-up and y-down coordinates. Each
 * function asks the list it is given anew, so nothing is cached between calls. Both conversions
 * rest on the primary display's height, since its top edge is where the y-down origin lies.
 */
#include <RuvoUIExtensions/Displays/DisplayList.hpp>

#include <RuvoUIExtensions/Geometry/Geometry.hpp>

#include <cmath>

namespace RuvoUIExtensions {

using Platform::Views::Point;
using Platform::Views::Rect;

namespace {

bool hasNeighborAt(const DisplayList& list, const Display& display, double edge) {
    for (const Display& other : list.displays()) {
        // Compared by value over all fields, so the display does not count as its own neighbour.
        if (other == display) {
            continue;
        }
        const bool touches = std::abs(other.frame.minX() - edge) < 1 || std::abs(other.frame.maxX() - edge) < 1;
        // Strict comparisons, so displays that meet only at a corner do not overlap: spans 0 to
        // 900 and 900 to 1800 fail because 900 < 900 is false.
        const bool overlapsVertically =
            other.frame.minY() < display.frame.maxY() && other.frame.maxY() > display.frame.minY();
        if (touches && overlapsVertically) {
            return true;
        }
    }
    return false;
}

} // namespace

bool hasNeighborOnLeadingSide(const DisplayList& list, const Display& display) {
    return hasNeighborAt(list, display, display.frame.minX());
}

bool hasNeighborOnTrailingSide(const DisplayList& list, const Display& display) {
    return hasNeighborAt(list, display, display.frame.maxX());
}

std::optional<Display> screen(const DisplayList& list, Point containingPoint) {
    for (const Display& display : list.displays()) {
        if (display.frame.contains(containingPoint)) {
            return display;
        }
    }
    return std::nullopt;
}

std::optional<Display> nearestScreen(const DisplayList& list, Point to) {
    const auto displays = list.displays();
    std::optional<Display> nearest;
    double nearestDistance = 0;
    for (const Display& display : displays) {
        if (display.frame.contains(to)) {
            return display;
        }
        const double away = distance(center(display.frame), to);
        // The distance means nothing until a first candidate is held, hence the test for an empty
        // result before it.
        if (!nearest || away < nearestDistance) {
            nearest = display;
            nearestDistance = away;
        }
    }
    return nearest;
}

std::optional<Display> primaryDisplay(const DisplayList& list) {
    const auto displays = list.displays();
    for (const Display& display : displays) {
        if (display.frame.origin == Point{0, 0}) {
            return display;
        }
    }
    const std::uint32_t mainID = list.mainDisplayID();
    for (const Display& display : displays) {
        if (display.screenID == mainID) {
            return display;
        }
    }
    return std::nullopt;
}

Rect globalTopLeftRect(const DisplayList& list, const Rect& fromLocal, const Rect& on) {
    const auto primary = primaryDisplay(list);
    const double referenceHeight = primary ? primary->frame.height() : on.height();
    // With a primary height of 900 and a display spanning y 900 to 1980 above it, a local y of 10
    // becomes 900 - 1980 + 10 = -1070.
    return {on.minX() + fromLocal.minX(), referenceHeight - on.maxY() + fromLocal.minY(), fromLocal.size.width,
            fromLocal.size.height};
}

Rect cocoaRect(const DisplayList& list, const Rect& fromGlobalTopLeft) {
    const auto primary = primaryDisplay(list);
    const double referenceHeight = primary ? primary->frame.height() : 0;
    // Flipping the axis turns the lower edge into the minimum y: at height 900, a rectangle at y
    // 100 and 50 tall lands at 900 - 150 = 750.
    return {fromGlobalTopLeft.minX(), referenceHeight - fromGlobalTopLeft.maxY(), fromGlobalTopLeft.size.width,
            fromGlobalTopLeft.size.height};
}

} // namespace RuvoUIExtensions
