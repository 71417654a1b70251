#pragma once

#include <RuvoComponents/Transcript/ChatSurface.hpp>

class QWidget;

namespace RuvoDesignKit {
class SurfaceFrame;
}

namespace RuvoComponents {

/// `chatSurface(_:)`: puts `surface` behind, around and over `content` through the kit's surface frame.
class ChatSurfaceModifier {
public:
    /// A new frame holding `content`.
    [[nodiscard]] static RuvoDesignKit::SurfaceFrame* wrap(QWidget* content, ChatSurface surface,
                                                           QWidget* parent = nullptr);
    /// Gives an existing frame the surface's look.
    static void apply(RuvoDesignKit::SurfaceFrame& frame, ChatSurface surface);
};

} // namespace RuvoComponents
