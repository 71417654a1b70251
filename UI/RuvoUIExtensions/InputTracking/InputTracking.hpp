#pragma once

#include <RuvoUIExtensions/InputTracking/InputFocusTrackable.hpp>

#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Rect.hpp>

#include <functional>
#include <memory>
#include <string>

namespace RuvoUIExtensions {

/// The reports of one tracked input field. The toolkit side tells it what happened; the reports of showing, hiding,
/// focus and frame go to the tracker the environment holds when they fire, value reports to the one it held at the
/// last show, held weakly. Main thread only.
class InputTracking final : public std::enable_shared_from_this<InputTracking> {
public:
    using CurrentTracker = std::function<std::shared_ptr<InputFocusTrackable>()>;

    InputTracking(std::string inputID, Platform::Views::Binding<bool> isFocused, CurrentTracker currentTracker);

    /// The field's screen rectangle, zero until the first delivery; a change while focused is reported.
    [[nodiscard]] Platform::Views::Binding<Platform::Views::Rect> globalFrame();
    [[nodiscard]] const Platform::Views::Rect& currentGlobalFrame() const { return globalFrame_; }

    void appeared();
    void disappeared();
    /// Reads the focus flag after a focus event: a value other than the last is reported.
    void focusEventHandled();
    void valueChanged();

private:
    void setGlobalFrame(const Platform::Views::Rect& frame);

    std::string inputID_;
    Platform::Views::Binding<bool> isFocused_;
    CurrentTracker currentTracker_;
    Platform::Views::Rect globalFrame_;
    bool lastFocus_;
    std::weak_ptr<InputFocusTrackable> trackerAtShow_;
};

} // namespace RuvoUIExtensions
