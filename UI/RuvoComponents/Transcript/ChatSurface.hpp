#pragma once

#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>

namespace RuvoComponents {

/// The rounded, translucent card surfaces that message views put behind their content.
enum class ChatSurface { executor, userRequest, thinking };

/// How one surface is drawn: a black shadow under the white fill and a white inner border.
struct ChatSurfaceLook {
    double shadowOpacity;
    double shadowRadius;
    double shadowY;
    double borderOpacity;

    friend bool operator==(const ChatSurfaceLook&, const ChatSurfaceLook&) = default;
};

/// Corner radius of every surface's one shape.
inline constexpr double chatSurfaceCornerRadius = 16;
inline constexpr double chatSurfaceFillOpacity = 0.05;
inline constexpr double chatSurfaceBorderWidth = 0.5;

/// The shadow follows only whether the surface is `executor`, the border only whether it is `userRequest`.
[[nodiscard]] constexpr ChatSurfaceLook chatSurfaceLook(ChatSurface surface) {
    const bool executor = surface == ChatSurface::executor;
    return {executor ? 0.16 : 0.10, executor ? 24.0 : 11.0, executor ? 1.0 : 7.0,
            surface == ChatSurface::userRequest ? 0.15 : 0.20};
}

/// The surface as painter steps: the shape filled, its shadow, the border stroked inside the outline, then a clip
/// to the outline that also cuts the shadow, so none of it shows outside.
[[nodiscard]] RuvoDesignKit::SurfaceTreatment chatSurfaceTreatment(ChatSurface surface);

} // namespace RuvoComponents
