#pragma once

#include <cstdint>
#include <string_view>

namespace ScreenWipeMode {

class CoverWindow;

/// The application's presentation options as bits: hide Dock (2), hide menu bar (8), disable process switching
/// (32), force quit (64), session termination (128) and hiding the application (256).
using PresentationOptions = std::uint64_t;

/// Posted on the default notification centre each time the application stops being the active one.
inline constexpr std::string_view applicationDidResignActiveNotification = "ScreenWipeMode.applicationDidResignActive";

/// The application side of input suppression. Main thread only.
class InputSuppressionHostType {
public:
    virtual ~InputSuppressionHostType() = default;

    [[nodiscard]] virtual PresentationOptions presentationOptions() const = 0;
    virtual void setPresentationOptions(PresentationOptions options) = 0;
    /// Brings the application to the front.
    virtual void activate() = 0;
    /// The cover of the primary display while covers are shown, none once they go: where there is no application
    /// to activate as such, `activate()` brings this window forward. Never used after the cover is gone.
    virtual void setPrimaryCover(CoverWindow* cover) = 0;
    virtual void hideCursor() = 0;
    virtual void unhideCursor() = 0;
};

} // namespace ScreenWipeMode
