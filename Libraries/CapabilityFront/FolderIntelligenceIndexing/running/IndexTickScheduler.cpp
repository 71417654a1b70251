#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexTickScheduler.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace CapabilityFront {

using Platform::Concurrency::Duration;

namespace {

double validated(double interval) {
    if (!std::isfinite(interval) || interval <= 0) {
        throw std::invalid_argument("tick interval must be finite and positive");
    }
    if (interval >= static_cast<double>(std::numeric_limits<std::int64_t>::max()) / 1e9) {
        throw std::invalid_argument("tick interval too long");
    }
    return interval;
}

/// The scheduler whose handler the current thread is running, if any.
thread_local const void* firingScheduler = nullptr;

} // namespace

IndexTickScheduler::IndexTickScheduler(double interval, std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : interval_(validated(interval)), period_(Duration::seconds(interval_)),
      leeway_(Duration::milliseconds(static_cast<std::int64_t>(std::min(interval_ / 10, 60.0) * 1000))),
      clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()),
      shared_(std::make_shared<Shared>()) {}

IndexTickScheduler::~IndexTickScheduler() {
    stop();
    // A handler still running may use what its owner is about to destroy; wait for it, unless it is the caller.
    if (firingScheduler != shared_.get()) {
        std::lock_guard firing(shared_->firing);
    }
}

void IndexTickScheduler::onTick(Handler handler) {
    Handler previous;
    std::lock_guard guard(shared_->lock);
    previous.swap(shared_->handler); // released after the lock
    shared_->handler = std::move(handler);
}

void IndexTickScheduler::start() {
    std::lock_guard guard(shared_->lock);
    if (shared_->timer) {
        shared_->timer->cancel();
    }
    shared_->timer = Platform::Concurrency::Task<void>::detached(
        [weak = std::weak_ptr<Shared>(shared_), clock = clock_, period = period_, leeway = leeway_] {
            auto deadline = clock->now();
            try {
                for (;;) {
                    clock->sleepUntil(deadline, leeway);
                    auto shared = weak.lock();
                    if (!shared) {
                        return;
                    }
                    std::lock_guard firing(shared->firing);
                    if (Platform::Concurrency::isCancelled()) {
                        return;
                    }
                    Handler handler;
                    {
                        std::lock_guard guard(shared->lock);
                        handler = shared->handler;
                    }
                    if (handler) {
                        firingScheduler = shared.get();
                        handler();
                        firingScheduler = nullptr;
                    }
                    deadline = deadline + period;
                }
            } catch (const Platform::Concurrency::CancellationError&) {
            }
        });
}

void IndexTickScheduler::stop() {
    std::lock_guard guard(shared_->lock);
    if (shared_->timer) {
        shared_->timer->cancel();
        shared_->timer.reset();
    }
}

} // namespace CapabilityFront
