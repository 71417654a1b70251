/*
 * Forwards each call to a shared Scheduler, so the operators can take any subclass of it by value.
 * The pointer is used without a check, so it must not be null.
 */
#pragma once

#include <Platform/Publishers/Scheduler.hpp>

#include <memory>
#include <utility>

namespace Platform::Publishers {

/// A copyable handle on a scheduler; copies share the one scheduler.
class AnyScheduler {
public:
    using Instant = Scheduler::Instant;
    using Duration = Scheduler::Duration;
    using Action = Scheduler::Action;

    // Implicit, so a shared_ptr to a concrete scheduler can be passed where an AnyScheduler is
    // expected; the constraint keeps other pointer types out of that conversion.
    template <typename S>
    requires std::derived_from<S, Scheduler>
    AnyScheduler(std::shared_ptr<S> scheduler) // NOLINT(google-explicit-constructor)
        : scheduler_(std::move(scheduler)) {}

    [[nodiscard]] Instant now() const { return scheduler_->now(); }
    void schedule(Action action) const { scheduler_->schedule(std::move(action)); }
    [[nodiscard]] AnyCancellable schedule(Instant after, Action action) const {
        return scheduler_->schedule(after, std::move(action));
    }
    [[nodiscard]] AnyCancellable schedule(Instant after, Duration interval, Action action) const {
        return scheduler_->schedule(after, interval, std::move(action));
    }
    [[nodiscard]] const std::shared_ptr<Scheduler>& scheduler() const { return scheduler_; }

private:
    std::shared_ptr<Scheduler> scheduler_;
};

} // namespace Platform::Publishers
