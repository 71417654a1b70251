#pragma once

#include <Platform/Views/EnvironmentKey.hpp>
#include <Platform/Views/Rect.hpp>

#include <memory>
#include <string>

namespace RuvoUIExtensions {

/// An observer of the input fields marked with `trackAsInput`, placed in the environment under `inputFocusTracker`.
/// Frames are screen rectangles in global screen coordinates (the origin at the lower left of the primary display,
/// y upwards). Called on the main thread.
class InputFocusTrackable {
public:
    virtual ~InputFocusTrackable() = default;

    /// The field gained or lost focus; `frame` is its last known screen rectangle.
    virtual void inputFocusChanged(const std::string& inputID, bool isFocused, const Platform::Views::Rect& frame) = 0;
    /// The focused field's screen rectangle changed.
    virtual void inputFrameChanged(const std::string& inputID, const Platform::Views::Rect& frame) = 0;
    virtual void inputAppeared(const std::string& inputID) = 0;
    virtual void inputDisappeared(const std::string& inputID) = 0;
    /// The field's value changed; `frame` is its last known screen rectangle.
    virtual void inputValueChanged(const std::string& inputID, const Platform::Views::Rect& frame) = 0;
};

/// The environment's input observer; none unless a container installs one.
inline const Platform::Views::EnvironmentKey<std::shared_ptr<InputFocusTrackable>> inputFocusTracker{
    "ruvo.inputFocusTracker", nullptr};

} // namespace RuvoUIExtensions
