#pragma once

#include <RuvoDesignKit/Windows/OverlayWindowPlacement.hpp>

#include <Platform/Views/Rect.hpp>

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace RuvoDesignKit {

/// The frameless panel overlay content shows in: a tool window that never takes activation by being shown,
/// transparent, without a shadow unless set, kept (not deleted) when closed. It closes itself and calls `onClose`
/// on a left or right press anywhere in the application outside its frame and the ignored frames, and when the
/// application becomes inactive or hidden (a click in another program deactivates this one). The watching lasts
/// until the panel is destroyed, so a closed but kept panel closes and calls `onClose` again.
class OverlayWindow final : public QWidget {
public:
    explicit OverlayWindow(std::function<void()> onClose = {});

    /// Levels above 0 keep the panel above normal windows; set before the panel is first shown.
    void setLevel(int level);
    [[nodiscard]] int level() const { return level_; }
    void setHasShadow(bool hasShadow);
    [[nodiscard]] bool hasShadow() const { return hasShadow_; }

    /// Frames in global screen coordinates (bottom-left origin, y upwards) whose clicks keep the panel.
    void setIgnoredOutsideClickFrames(std::vector<Platform::Views::Rect> frames);
    [[nodiscard]] const std::vector<Platform::Views::Rect>& ignoredOutsideClickFrames() const {
        return ignoredOutsideClickFrames_;
    }

private:
    void handleOutsideClick();
    void closeAndNotify();

    std::function<void()> onClose_;
    std::vector<Platform::Views::Rect> ignoredOutsideClickFrames_;
    int level_ = 0;
    bool hasShadow_ = false;
};

/// Tags a top-level widget; none removes the tag.
void setOverlayWindowID(QWidget& window, const std::optional<OverlayWindowIdentifier>& identifier);
/// The tag of `window`; none when untagged or when the property holds something else.
[[nodiscard]] std::optional<OverlayWindowIdentifier> overlayWindowID(const QWidget& window);

} // namespace RuvoDesignKit
