/*
 * Routes untimed actions to the main actor, directly or through its queue, and leaves timed ones
 * to the main dispatch queue's scheduler.
 */
#include <Platform/Publishers/UIScheduler.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>

#include <memory>
#include <utility>

namespace Platform::Publishers {

AnyScheduler UIScheduler::shared() {
    // Initialised once, on the first call, even if several threads race; callers receive copies of
    // this one wrapper.
    static const AnyScheduler scheduler(std::make_shared<UIScheduler>());
    return scheduler;
}

Scheduler::Instant UIScheduler::now() const {
    return Concurrency::ContinuousClock::shared()->now();
}

void UIScheduler::schedule(Action action) {
    if (Concurrency::MainActor::isCurrent()) {
        // Runs before `schedule` returns, so a caller must not hold a lock that the action needs.
        action();
    } else {
        Concurrency::MainActor::enqueue(std::move(action));
    }
}

AnyCancellable UIScheduler::schedule(Instant after, Action action) {
    return DispatchQueueScheduler::main().schedule(after, std::move(action));
}

AnyCancellable UIScheduler::schedule(Instant after, Duration interval, Action action) {
    return DispatchQueueScheduler::main().schedule(after, interval, std::move(action));
}

} // namespace Platform::Publishers
