/*
 * Gives a frame the look of a chat surface; wrapping new content goes through the same styling
 * step as restyling an existing frame.
 */
#include <RuvoComponents/Transcript/Widgets/ChatSurfaceModifier.hpp>

#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>

namespace RuvoComponents {

RuvoDesignKit::SurfaceFrame* ChatSurfaceModifier::wrap(QWidget* content, ChatSurface surface, QWidget* parent) {
    // Without a parent, the caller owns the returned frame.
    auto* frame = new RuvoDesignKit::SurfaceFrame(content, parent);
    apply(*frame, surface);
    return frame;
}

void ChatSurfaceModifier::apply(RuvoDesignKit::SurfaceFrame& frame, ChatSurface surface) {
    // One look in both schemes and without hover.
    frame.setTreatment([treatment = chatSurfaceTreatment(surface)](auto, bool) { return treatment; });
}

} // namespace RuvoComponents
