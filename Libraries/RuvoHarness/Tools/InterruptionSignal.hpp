#pragma once

#include <mutex>

namespace RuvoHarness {

/// The interruption flag of one turn: the engine raises it, long-running tools poll it. Once raised it stays raised.
class InterruptionSignal {
public:
    InterruptionSignal() = default;
    InterruptionSignal(const InterruptionSignal&) = delete;
    InterruptionSignal& operator=(const InterruptionSignal&) = delete;

    /// Sets the interrupted flag, and the force flag too when `force` is true; nothing clears either.
    void raise(bool force);

    [[nodiscard]] bool isInterrupted() const;
    [[nodiscard]] bool isForce() const;

private:
    mutable std::mutex lock_;
    bool isInterrupted_ = false; // guarded by lock_
    bool force_ = false;         // guarded by lock_
};

} // namespace RuvoHarness
