#pragma once

#include <RuvoUIExtensions/Displays/DockPosition.hpp>

#include <Platform/Views/Rect.hpp>

#include <cstdint>

namespace RuvoUIExtensions {

/// One display as the system lists it. Rectangles are in global screen coordinates: the origin at the lower left of
/// the primary display, y upwards.
struct Display {
    /// The display's number; 0 when it has none.
    std::uint32_t screenID = 0;
    Platform::Views::Rect frame;
    /// The frame less the space the Dock and menu bars take.
    Platform::Views::Rect visibleFrame;

    /// The leading and trailing sides are always the left and right edges, whatever the writing direction.
    [[nodiscard]] constexpr bool isDockPresentOnLeadingSide() const { return visibleFrame.minX() > frame.minX(); }
    [[nodiscard]] constexpr bool isDockPresentOnTrailingSide() const { return frame.maxX() > visibleFrame.maxX(); }
    [[nodiscard]] constexpr bool isDockPresentOnBottom() const { return visibleFrame.minY() > frame.minY(); }
    /// Left is tested first, then right, then the bottom.
    [[nodiscard]] constexpr DockPosition dockPosition() const {
        if (isDockPresentOnLeadingSide()) {
            return DockPosition::left;
        }
        if (isDockPresentOnTrailingSide()) {
            return DockPosition::right;
        }
        if (isDockPresentOnBottom()) {
            return DockPosition::bottom;
        }
        return DockPosition::unknown;
    }

    friend constexpr bool operator==(const Display&, const Display&) = default;
};

} // namespace RuvoUIExtensions
