#pragma once

#include <Platform/Concurrency/Clock.hpp>

#include <functional>
#include <memory>

namespace CleanupLinkCore {

/// How long the bridge client waits for a worker's hello, and when it gives a silent worker up.
struct HelloLimits {
    /// For a worker that has answered before.
    double known = 2.0;
    /// For a new worker (`started` or `silent`).
    double started = 45.0;
    /// After this long without a new worker's hello the caller hears that it waits.
    double notice = 5.0;
    /// Run-out waits of new workers at which the worker is discarded.
    int missesBeforeDiscard = 3;
    /// Sleeps the given seconds on `clock`; throws `CancellationError` as soon as the sleeping task is cancelled.
    std::function<void(double seconds)> sleep;

    /// The defaults, on the continuous clock.
    HelloLimits();
    /// Other limits, or another clock (a `ManualClock` in tests).
    HelloLimits(double known, double started, double notice, int missesBeforeDiscard,
                std::shared_ptr<const Platform::Concurrency::Clock> clock);
};

} // namespace CleanupLinkCore
