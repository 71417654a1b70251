#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace Platform::Publishers::detail {

/// Hands events to a receiver one at a time, in the order offered, never two at once and with no lock held while
/// the receiver runs. An event offered while another is being delivered, from another thread or from inside the
/// receiver itself, is queued and delivered after it by the thread already delivering.
template <typename Event> class DeliveryQueue {
public:
    std::mutex mutex;

    /// With `lock` held on `mutex`: delivers `event` through `deliver` (called without the lock), then whatever
    /// was queued meanwhile; or queues `event` when a delivery is running. Returns with the lock held.
    template <typename Deliver> void offer(std::unique_lock<std::mutex>& lock, Event event, Deliver&& deliver) {
        if (draining_) {
            if (!pending_) {
                pending_ = std::make_unique<std::deque<Event>>();
            }
            pending_->push_back(std::move(event));
            return;
        }
        draining_ = true;
        for (;;) {
            lock.unlock();
            try {
                deliver(event);
            } catch (...) {
                // The events still queued go out with the next offer.
                lock.lock();
                draining_ = false;
                throw;
            }
            lock.lock();
            if (!pending_ || pending_->empty()) {
                break;
            }
            event = std::move(pending_->front());
            pending_->pop_front();
        }
        draining_ = false;
    }

    /// With the lock held: whether a delivery is running.
    [[nodiscard]] bool isDelivering() const { return draining_; }
    /// With the lock held: drops the queued events.
    void clear() {
        if (pending_) {
            pending_->clear();
        }
    }

private:
    bool draining_ = false; // guarded by mutex
    // Made on the first event that has to wait: most queues never hold one, and an empty deque already takes a
    // block of its own.
    std::unique_ptr<std::deque<Event>> pending_; // guarded by mutex
};

} // namespace Platform::Publishers::detail
