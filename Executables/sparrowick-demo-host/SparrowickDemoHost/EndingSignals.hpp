#pragma once

#include <initializer_list>

#include <signal.h>

namespace SparrowickDemoHost {

/// Signals that end the program, blocked in this thread and every thread it starts later, as a descriptor to read
/// them from: the program sees them as input instead of a handler interrupting whatever runs. Made before any
/// thread starts, so that no thread takes them by their default action.
class EndingSignals {
public:
    /// With `restoresMask` the thread's previous mask comes back when this goes; without it the signals stay
    /// blocked, so that one more of them while the program ends cannot end it with the signal's status.
    EndingSignals(std::initializer_list<int> signals, bool restoresMask);
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    /// Readable while a signal waits; negative when it could not be made. Never blocks.
    [[nodiscard]] int descriptor() const noexcept { return descriptor_; }
    /// The signal waiting on the descriptor, or 0.
    [[nodiscard]] int take() const;

private:
    sigset_t signals_{};
    sigset_t previous_{};
    bool restoresMask_;
    int descriptor_ = -1;
};

} // namespace SparrowickDemoHost
