#include <RuvoUIExtensions/InputTracking/InputTracking.hpp>

#include <utility>

namespace RuvoUIExtensions {

using Platform::Views::Binding;
using Platform::Views::Rect;

InputTracking::InputTracking(std::string inputID, Binding<bool> isFocused, CurrentTracker currentTracker)
    : inputID_(std::move(inputID)), isFocused_(std::move(isFocused)), currentTracker_(std::move(currentTracker)),
      lastFocus_(isFocused_.get()) {}

Binding<Rect> InputTracking::globalFrame() {
    return Binding<Rect>(
        [weak = weak_from_this()] {
            const auto self = weak.lock();
            return self ? self->globalFrame_ : Rect{};
        },
        [weak = weak_from_this()](Rect frame) {
            if (auto self = weak.lock()) {
                self->setGlobalFrame(frame);
            }
        });
}

void InputTracking::setGlobalFrame(const Rect& frame) {
    if (globalFrame_ == frame) {
        return;
    }
    globalFrame_ = frame;
    if (!isFocused_.get()) {
        return;
    }
    if (auto tracker = currentTracker_()) {
        tracker->inputFrameChanged(inputID_, frame);
    }
}

void InputTracking::appeared() {
    auto tracker = currentTracker_();
    trackerAtShow_ = tracker;
    if (tracker) {
        tracker->inputAppeared(inputID_);
    }
}

void InputTracking::disappeared() {
    if (auto tracker = currentTracker_()) {
        tracker->inputDisappeared(inputID_);
    }
}

void InputTracking::focusEventHandled() {
    const bool focused = isFocused_.get();
    if (focused == lastFocus_) {
        return;
    }
    lastFocus_ = focused;
    if (auto tracker = currentTracker_()) {
        tracker->inputFocusChanged(inputID_, focused, globalFrame_);
    }
}

void InputTracking::valueChanged() {
    if (auto tracker = trackerAtShow_.lock()) {
        tracker->inputValueChanged(inputID_, globalFrame_);
    }
}

} // namespace RuvoUIExtensions
