#pragma once

namespace Platform::ViewKit {

/// The state a glass background draws: its corner radius and whether the pointer hovers or presses it. Owned by
/// the view that hosts the glass and changed on the main thread.
struct GlassBackgroundViewModel {
    double cornerRadius = 0;
    bool isHovering = false;
    bool isPressed = false;

    friend bool operator==(const GlassBackgroundViewModel&, const GlassBackgroundViewModel&) = default;
};

} // namespace Platform::ViewKit
