#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace Platform::Concurrency {

/// Lets one holder through at a time, across waits, in the order the callers arrived. A caller whose task is
/// cancelled while it waits leaves the queue with `CancellationError`; the callers behind it move up.
class SerialGate {
public:
    /// Holding the gate; leaving it (the pass going) lets the next waiter through.
    class Pass {
    public:
        Pass(Pass&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
        Pass& operator=(Pass&&) = delete;
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass() {
            if (gate_ != nullptr) {
                gate_->leave();
            }
        }

    private:
        friend class SerialGate;
        explicit Pass(SerialGate& gate) : gate_(&gate) {}
        SerialGate* gate_;
    };

    SerialGate() = default;
    SerialGate(const SerialGate&) = delete;
    SerialGate& operator=(const SerialGate&) = delete;

    /// Waits for the gate. A free gate with nobody queued is entered at once, even by a cancelled task; otherwise a
    /// cancellation during the wait throws `CancellationError` and the caller never holds the gate.
    [[nodiscard]] Pass enter();

    /// Runs `body` holding the gate; the gate is left when it returns or throws.
    template <typename Body> decltype(auto) run(Body&& body) {
        const Pass pass = enter();
        return std::invoke(std::forward<Body>(body));
    }

    /// How many callers wait for the gate now (not counting the holder).
    [[nodiscard]] std::size_t waitingCount() const;

private:
    void leave();

    mutable std::mutex mutex_;
    std::condition_variable_any turn_;
    /// Guarded by `mutex_`: whether a pass is out, the tickets of the waiters in arrival order, the next ticket.
    bool held_ = false;
    std::deque<std::uint64_t> waiting_;
    std::uint64_t nextTicket_ = 0;
};

} // namespace Platform::Concurrency
