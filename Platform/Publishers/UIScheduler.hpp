#pragma once

#include <Platform/Publishers/AnyScheduler.hpp>

namespace Platform::Publishers {

/// Main-thread work without a needless hop: an action scheduled on the main thread runs at once, one scheduled
/// elsewhere is queued on the main executor. Timed work goes through the main queue as `DispatchQueueScheduler`'s.
class UIScheduler final : public Scheduler {
public:
    [[nodiscard]] static AnyScheduler shared();

    [[nodiscard]] Instant now() const override;
    void schedule(Action action) override;
    [[nodiscard]] AnyCancellable schedule(Instant after, Action action) override;
    [[nodiscard]] AnyCancellable schedule(Instant after, Duration interval, Action action) override;
};

} // namespace Platform::Publishers
