/*
 * Suspends the caller until the first of three events settles a shared answer: a satisfied path,
 * the time-out or a cancellation. Each wait builds its own monitor, `SingleAnswer` and
 * `TimeoutItem`, and links them through a clean-up function that stops the monitor and the timer.
 * The clean-up is set first, then the continuation is installed, then the monitor and timer start.
 * An event may arrive between any two of these steps, so the answer is checked before and after
 * the start.
 */
#include <MailboxGateway/Transport/GmailConnectivityWaiter.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace MailboxGateway {

using Platform::Concurrency::CheckedContinuation;
using Platform::Concurrency::Clock;
using Platform::Concurrency::Duration;
using Platform::Concurrency::Executor;

NetworkPathMonitorSource::NetworkPathMonitorSource()
    : monitor_(std::make_unique<Platform::NetworkPath::PathMonitor>()) {}

void NetworkPathMonitorSource::start(std::shared_ptr<Executor> queue, std::function<void(bool)> onUpdate) {
    std::lock_guard lock(lock_);
    monitor_->start(std::move(queue), [onUpdate = std::move(onUpdate)](Platform::NetworkPath::PathStatus status) {
        // Every status other than satisfied is reported as false.
        onUpdate(status == Platform::NetworkPath::PathStatus::satisfied);
    });
}

void NetworkPathMonitorSource::cancel() {
    std::lock_guard lock(lock_);
    monitor_->cancel();
}

/// Turns the three racing events of one wait into exactly one answer.
class NWPathConnectivityWaiter::SingleAnswer {
public:
    /// Stores the continuation, or resumes it at once when the answer is already given.
    void install(CheckedContinuation<bool> continuation) {
        std::optional<bool> answer;
        {
            std::lock_guard lock(lock_);
            if (!settledValue_) {
                continuation_.emplace(std::move(continuation));
                return;
            }
            // Copied under the lock and used after it is released, so the resumed code never runs
            // while `lock_` is held.
            answer = settledValue_;
        }
        continuation.resume(*answer);
    }

    /// Gives the answer; the first one wins. Tears the wait down and resumes it outside the lock.
    void settle(bool value) {
        std::optional<CheckedContinuation<bool>> continuation;
        std::function<void()> cleanUp;
        {
            std::lock_guard lock(lock_);
            if (settledValue_) {
                return;
            }
            settledValue_ = value;
            // Taking the continuation out means it can be resumed only once. If none is installed
            // yet, the stored value makes `install` resume it later.
            continuation = std::exchange(continuation_, std::nullopt);
            // Copied, not moved, because the set-up in `waitForConnectivity` may need to run the
            // same clean-up again.
            cleanUp = cleanUp_;
        }
        // Runs before the resume, so the monitor and timer have been told to stop by the time the
        // waiting code continues.
        if (cleanUp) {
            cleanUp();
        }
        if (continuation) {
            continuation->resume(value);
        }
    }

    void setCleanUp(std::function<void()> cleanUp) {
        std::lock_guard lock(lock_);
        cleanUp_ = std::move(cleanUp);
    }

    [[nodiscard]] bool isSettled() {
        std::lock_guard lock(lock_);
        return settledValue_.has_value();
    }

    [[nodiscard]] std::function<void()> cleanUp() {
        std::lock_guard lock(lock_);
        return cleanUp_;
    }

private:
    std::mutex lock_;
    std::optional<CheckedContinuation<bool>> continuation_; // guarded by lock_
    std::optional<bool> settledValue_;                      // guarded by lock_
    std::function<void()> cleanUp_;                         // guarded by lock_
};

/// The time-out of one wait: a timer on the waiter's clock that queues the time-out on the waiter's queue. Holds
/// the answer weakly. Cancelling is final, also before it is scheduled, and harmless when repeated.
class NWPathConnectivityWaiter::TimeoutItem {
public:
    explicit TimeoutItem(std::weak_ptr<SingleAnswer> answer) : answer_(std::move(answer)) {}

    void schedule(const std::shared_ptr<TimeoutItem>& self, const std::shared_ptr<Executor>& queue,
                  const std::shared_ptr<const Clock>& clock, double timeout) {
        // `self` and `queue` are captured by value, which keeps both alive until the timer and the
        // queued block are done with them.
        const auto fire = [self, queue] {
            queue->enqueue([self] {
                // Checked again on the queue, since the wait may have been settled after the timer
                // ran out but before this block got its turn.
                if (self->isCancelled()) {
                    return;
                }
                if (const auto answer = self->answer_.lock()) {
                    answer->settle(false);
                }
            });
        };
        std::lock_guard lock(lock_);
        // A cancel that came first has found no timer to stop, so the flag is what keeps one from
        // being created.
        if (cancelled_) {
            return;
        }
        // Written as a negation so that NaN is caught along with zero and negative values. The
        // time-out is then queued at once, without a timer.
        if (!(timeout > 0)) {
            fire();
            return;
        }
        const Clock::Instant deadline = clock->now() + Duration::seconds(timeout);
        timer_.emplace(Platform::Concurrency::Task<void>::detached([clock, deadline, fire] {
            try {
                // The deadline is computed before the task starts, so a delay in starting it does
                // not lengthen the wait.
                clock->sleepUntil(deadline);
            } catch (const Platform::Concurrency::CancellationError&) {
                return;
            }
            fire();
        }));
    }

    void cancel() {
        std::optional<Platform::Concurrency::Task<void>> timer;
        {
            std::lock_guard lock(lock_);
            cancelled_ = true;
            // Moved out so that the timer is cancelled after `lock_` is released, and a repeated
            // call finds nothing left to cancel.
            timer = std::exchange(timer_, std::nullopt);
        }
        if (timer) {
            timer->cancel();
        }
    }

private:
    [[nodiscard]] bool isCancelled() {
        std::lock_guard lock(lock_);
        return cancelled_;
    }

    // Weak because the clean-up stored in the answer holds this item; a strong pointer would make
    // the two keep each other alive.
    std::weak_ptr<SingleAnswer> answer_;
    std::mutex lock_;
    bool cancelled_ = false;                                 // guarded by lock_
    std::optional<Platform::Concurrency::Task<void>> timer_; // guarded by lock_
};

NWPathConnectivityWaiter::MonitorMaker NWPathConnectivityWaiter::defaultMonitorMaker() {
    return [] { return std::make_shared<NetworkPathMonitorSource>(); };
}

NWPathConnectivityWaiter::NWPathConnectivityWaiter(MonitorMaker makeMonitor, std::shared_ptr<const Clock> clock)
    : queue_(std::make_shared<Platform::Concurrency::SerialExecutor>("com.dravix.gmail.connectivity")),
      makeMonitor_(std::move(makeMonitor)),
      clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()) {}

bool NWPathConnectivityWaiter::waitForConnectivity(double timeout) {
    const std::shared_ptr<GmailPathMonitoring> monitor = makeMonitor_();
    const auto answer = std::make_shared<SingleAnswer>();
    const auto timeoutItem = std::make_shared<TimeoutItem>(answer);
    // Must be set before the cancellation handler exists: a `settle` that finds no clean-up would
    // leave the monitor and timer alone.
    answer->setCleanUp([monitor, timeoutItem] {
        monitor->cancel();
        timeoutItem->cancel();
    });
    return Platform::Concurrency::withTaskCancellationHandler(
        [&] {
            // The answer to a cancellation is false, not an error: the wait itself does not observe it.
            const Platform::Concurrency::TaskContext::Scope shielded(
                Platform::Concurrency::TaskContext::current().unstructured());
            return Platform::Concurrency::withCheckedThrowingContinuation<bool>(
                [&](CheckedContinuation<bool> continuation) {
                    answer->install(std::move(continuation));
                    // A cancellation may have settled the answer already; `install` has then
                    // resumed the continuation, and nothing needs starting.
                    if (answer->isSettled()) {
                        return;
                    }
                    // An unsatisfied update is ignored, as the path may still recover before the
                    // time-out. The handler holds the answer and the answer's clean-up holds the
                    // monitor, so it is the monitor's cancel, which removes the handler, that lets
                    // both go.
                    monitor->start(queue_, [answer](bool satisfied) {
                        if (satisfied) {
                            answer->settle(true);
                        }
                    });
                    timeoutItem->schedule(timeoutItem, queue_, clock_, timeout);
                    // An answer given during the set-up leaves no monitor or timer behind.
                    if (answer->isSettled()) {
                        // If `settle` ran between the check above and the start, its clean-up came
                        // too early to stop what was started since, so it is run once more.
                        if (const auto cleanUp = answer->cleanUp()) {
                            cleanUp();
                        }
                    }
                });
        },
        [answer]() noexcept { answer->settle(false); });
}

} // namespace MailboxGateway
