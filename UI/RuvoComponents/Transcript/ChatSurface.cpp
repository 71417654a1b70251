/*
 * Turns a surface's look values into an ordered list of painter steps that share one rounded
 * outline.
 */
#include <RuvoComponents/Transcript/ChatSurface.hpp>

namespace RuvoComponents {

using Platform::RichText::Color;
using namespace RuvoDesignKit;

SurfaceTreatment chatSurfaceTreatment(ChatSurface surface) {
    const ChatSurfaceLook look = chatSurfaceLook(surface);
    const SurfaceShape shape{chatSurfaceCornerRadius};
    // Stroked inside the bounds: the outline inset by half the line width.
    const SurfaceShape border{chatSurfaceCornerRadius - chatSurfaceBorderWidth / 2, chatSurfaceBorderWidth / 2};
    SurfaceTreatment treatment;
    treatment.add(SurfaceFill{{Color::sRGB(1, 1, 1), std::nullopt}, chatSurfaceFillOpacity, shape});
    treatment.add(SurfaceShadow{Color::sRGB(0, 0, 0), look.shadowOpacity, look.shadowRadius, 0, look.shadowY});
    // With radius 16 and width 0.5 the stroked path lies 0.25 inside at radius 15.75, so the
    // line's outer edge meets the outline of the fill.
    treatment.add(
        SurfaceStroke{{Color::sRGB(1, 1, 1), std::nullopt}, look.borderOpacity, border, chatSurfaceBorderWidth});
    treatment.add(SurfaceClip{shape});
    return treatment;
}

} // namespace RuvoComponents
