/*
 * Callers line up by ticket under one mutex; `enter` waits for its turn and returns a pass, whose
 * destruction calls `leave` to free the gate.
 */
#include <Platform/Concurrency/SerialGate.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <algorithm>

namespace Platform::Concurrency {

SerialGate::Pass SerialGate::enter() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    waiting_.push_back(ticket);
    const bool entered = waitUnlessCancelled(turn_, lock, [&] { return !held_ && waiting_.front() == ticket; });
    if (!entered) {
        // The ticket may stand anywhere in line: with 4, 5, 6 waiting, cancelling 5 leaves 4, 6.
        waiting_.erase(std::find(waiting_.begin(), waiting_.end(), ticket));
        // The caller may have stood first in line: whoever is first now may be able to go.
        lock.unlock();
        turn_.notify_all();
        throw CancellationError();
    }
    waiting_.pop_front();
    held_ = true;
    return Pass(*this);
}

std::size_t SerialGate::waitingCount() const {
    const std::lock_guard lock(mutex_);
    return waiting_.size();
}

void SerialGate::leave() {
    {
        const std::lock_guard lock(mutex_);
        held_ = false;
    }
    // Wakes all, since each waiter checks for its own ticket: a single wake-up could reach one
    // that is not first and leave the gate idle.
    turn_.notify_all();
}

} // namespace Platform::Concurrency
