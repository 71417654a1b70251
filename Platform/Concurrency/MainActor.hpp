#pragma once

#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>
#include <Platform/Concurrency/MainExecutor.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform::Concurrency {

/// The main actor: the main thread and the executor that runs its work (the main run loop by default).
class MainActor {
public:
    [[nodiscard]] static MainExecutor& executor();
    /// Replaces the executor, e.g. by a view toolkit's event loop. Set it at start-up, before main-thread work.
    static void setExecutor(std::shared_ptr<MainExecutor> executor);

    /// True on the main thread.
    [[nodiscard]] static bool isCurrent() { return executor().isMainThread(); }
    /// Throws `ConcurrencyMisuseError` naming `operation` when called off the main thread.
    static void assertIsolated(std::string_view operation);
    /// Queues `job` on the main thread.
    static void enqueue(Executor::Job job) { executor().enqueue(std::move(job)); }

    /// Runs `body` on the main thread and returns its result: at once when already there, otherwise by queueing it
    /// and waiting. A cancellation of the waiting task ends the wait with `CancellationError` (the job still runs).
    template <typename Body> static auto run(Body&& body) -> std::invoke_result_t<std::decay_t<Body>&> {
        if (isCurrent()) {
            return std::invoke(body);
        }
        return executor().submit(std::forward<Body>(body)).value();
    }
};

} // namespace Platform::Concurrency
