#pragma once

#include <cstddef>
#include <functional>

namespace RuvoUIExtensions {

/// The edge of a display at which the Dock (the desktop's panels) takes space, as its frame and visible frame show.
enum class DockPosition {
    bottom,
    left,
    right,
    /// None of the three edges is reduced.
    unknown,
};

} // namespace RuvoUIExtensions

/// The hash of the case's position.
template <> struct std::hash<RuvoUIExtensions::DockPosition> {
    std::size_t operator()(RuvoUIExtensions::DockPosition position) const noexcept {
        return std::hash<std::size_t>{}(static_cast<std::size_t>(position));
    }
};
