#pragma once

#include <cstdint>

namespace Platform::ModalVideo {

/// What the page's player says about its video when the modal closes.
struct ModalVideoState {
    /// Whether playback was ever started.
    bool hasStarted = false;
    /// Whether it played to its end.
    bool hasEnded = false;
    /// Whole seconds watched, never negative.
    std::int64_t watchedSeconds = 0;

    friend bool operator==(const ModalVideoState&, const ModalVideoState&) = default;
};

} // namespace Platform::ModalVideo
