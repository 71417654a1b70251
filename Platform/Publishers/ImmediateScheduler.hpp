#pragma once

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>

#include <memory>

namespace Platform::Publishers {

/// Runs every action at once on the calling thread. Timed forms ignore the time and run the action once, at once.
class ImmediateScheduler final : public Scheduler {
public:
    [[nodiscard]] static AnyScheduler shared() { return std::make_shared<ImmediateScheduler>(); }

    [[nodiscard]] Instant now() const override { return Concurrency::ContinuousClock::shared()->now(); }
    void schedule(Action action) override { action(); }
    [[nodiscard]] AnyCancellable schedule(Instant, Action action) override {
        action();
        return AnyCancellable();
    }
    [[nodiscard]] AnyCancellable schedule(Instant, Duration, Action action) override {
        action();
        return AnyCancellable();
    }
};

} // namespace Platform::Publishers
