#pragma once

#include <RuvoUIExtensions/Displays/Display.hpp>

#include <Platform/Views/Point.hpp>
#include <Platform/Views/Rect.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace RuvoUIExtensions {

/// The system's display configuration. Main thread only.
class DisplayList {
public:
    virtual ~DisplayList() = default;
    /// The displays in the system's order.
    [[nodiscard]] virtual std::vector<Display> displays() const = 0;
    /// The `screenID` of the display the system calls the main one; 0 when there is none.
    [[nodiscard]] virtual std::uint32_t mainDisplayID() const = 0;
};

/// True when another display touches the display's left edge (its minimum or maximum x lies less than 1 point
/// from it) and overlaps it vertically.
[[nodiscard]] bool hasNeighborOnLeadingSide(const DisplayList& list, const Display& display);
/// As `hasNeighborOnLeadingSide`, at the right edge.
[[nodiscard]] bool hasNeighborOnTrailingSide(const DisplayList& list, const Display& display);

/// The first display whose frame contains the point (its minimum edges in, its maximum edges out); none when there is
/// none.
[[nodiscard]] std::optional<Display> screen(const DisplayList& list, Platform::Views::Point containingPoint);
/// The display containing the point, else the one whose frame's centre is nearest (the earlier on a tie); none
/// without displays.
[[nodiscard]] std::optional<Display> nearestScreen(const DisplayList& list, Platform::Views::Point to);
/// The first display whose frame's origin is exactly (0, 0), else the first with the main display's identifier,
/// else none.
[[nodiscard]] std::optional<Display> primaryDisplay(const DisplayList& list);

/// A rectangle in the top-left coordinates of the display whose frame is `on`, in global top-left coordinates (the
/// origin at the primary display's top-left corner, y downwards). Without a primary display the reference height
/// is that of `on`.
[[nodiscard]] Platform::Views::Rect globalTopLeftRect(const DisplayList& list, const Platform::Views::Rect& fromLocal,
                                                      const Platform::Views::Rect& on);
/// A rectangle in global top-left coordinates, in global screen coordinates (y upwards). Without a primary display
/// the reference height is 0.
[[nodiscard]] Platform::Views::Rect cocoaRect(const DisplayList& list, const Platform::Views::Rect& fromGlobalTopLeft);

} // namespace RuvoUIExtensions
