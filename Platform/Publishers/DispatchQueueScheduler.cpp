/*
 * Runs actions on an executor, either straight away or after a wait on the shared timer thread.
 * The three factories differ only in the executor they wrap. An untimed action goes directly to
 * that executor, while a timed one is wrapped in a shared `TimedAction`, which the returned
 * cancellable and the timer callback both refer to. The timer callback only tests for cancellation
 * and enqueues, so the action itself is run by the executor.
 */
#include <Platform/Publishers/DispatchQueueScheduler.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/Publishers/Detail/TimedAction.hpp>
#include <Platform/Publishers/Detail/TimerThread.hpp>

#include <utility>

namespace Platform::Publishers {

namespace {

using Concurrency::Executor;

/// Queues on whatever executor the main actor has at the time.
class MainQueue final : public Executor {
public:
    void enqueue(Job job) override { Concurrency::MainActor::enqueue(std::move(job)); }
};

/// A process-wide pool, which lives for the whole process.
class SharedPool final : public Executor {
public:
    // Keeps just the quality; the pool is looked up on each enqueue, so the scheduler owns no
    // threads of its own.
    explicit SharedPool(Concurrency::QualityOfService quality) : quality_(quality) {}
    void enqueue(Job job) override { Concurrency::ConcurrentExecutor::shared(quality_).enqueue(std::move(job)); }

private:
    Concurrency::QualityOfService quality_;
};

// Arms one timer entry at a time, each firing arming the next. Cancelling does not withdraw the
// waiting entry: it is noticed when that entry comes due, and the chain ends there because nothing
// is armed again.
void fireRepeating(std::shared_ptr<Executor> executor, std::shared_ptr<detail::TimedAction> action,
                   Scheduler::Instant when, Scheduler::Duration interval) {
    detail::scheduleOnTimerThread(
        when, [executor = std::move(executor), action = std::move(action), when, interval]() mutable {
            if (action->isCancelled()) {
                return;
            }
            // Copies `action` into the job, so this must come before the next line moves both
            // pointers away.
            executor->enqueue([action] { action->run(); });
            // Counts from the planned time, not from the time of firing, so lateness does not add
            // up: a start of 10 s with an interval of 2 s gives 12 s, then 14 s, even if the first
            // firing was late.
            fireRepeating(std::move(executor), std::move(action), when + interval, interval);
        });
}

} // namespace

DispatchQueueScheduler::DispatchQueueScheduler(std::shared_ptr<Concurrency::Executor> executor)
    : executor_(std::move(executor)) {}

AnyScheduler DispatchQueueScheduler::main() {
    return std::make_shared<DispatchQueueScheduler>(std::make_shared<MainQueue>());
}

AnyScheduler DispatchQueueScheduler::serial(std::string label, Concurrency::QualityOfService quality) {
    return std::make_shared<DispatchQueueScheduler>(
        std::make_shared<Concurrency::SerialExecutor>(std::move(label), quality));
}

AnyScheduler DispatchQueueScheduler::global(Concurrency::QualityOfService quality) {
    return std::make_shared<DispatchQueueScheduler>(std::make_shared<SharedPool>(quality));
}

Scheduler::Instant DispatchQueueScheduler::now() const {
    return Concurrency::ContinuousClock::shared()->now();
}

void DispatchQueueScheduler::schedule(Action action) {
    executor_->enqueue(std::move(action));
}

AnyCancellable DispatchQueueScheduler::schedule(Instant after, Action action) {
    auto timed = std::make_shared<detail::TimedAction>(std::move(action));
    // Captures the executor pointer rather than `this`, so the pending entry stays valid after the
    // scheduler is destroyed.
    detail::scheduleOnTimerThread(after, [executor = executor_, timed] {
        if (!timed->isCancelled()) {
            executor->enqueue([timed] { timed->run(); });
        }
    });
    return detail::TimedAction::cancellable(timed);
}

AnyCancellable DispatchQueueScheduler::schedule(Instant after, Duration interval, Action action) {
    auto timed = std::make_shared<detail::TimedAction>(std::move(action));
    fireRepeating(executor_, timed, after, interval);
    return detail::TimedAction::cancellable(timed);
}

} // namespace Platform::Publishers
