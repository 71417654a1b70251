#pragma once

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>
#include <Platform/Concurrency/MainExecutor.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <atomic>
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
    /// and waiting. A cancellation of the waiting task ends the wait with `CancellationError`; a body not started by
    /// then never runs, and one already running is waited out, so a body may hold the caller's locals by reference.
    template <typename Body> static auto run(Body&& body) -> std::invoke_result_t<std::decay_t<Body>&> {
        using Result = std::invoke_result_t<std::decay_t<Body>&>;
        if (isCurrent()) {
            return std::invoke(body);
        }
        enum : int { queued, running, finished, abandoned };
        auto gate = std::make_shared<std::atomic<int>>(queued);
        auto task = executor().submit([gate, body = std::forward<Body>(body)]() mutable -> Result {
            int expected = queued;
            if (!gate->compare_exchange_strong(expected, running)) {
                throw CancellationError();
            }
            struct Finish {
                std::atomic<int>& gate;
                ~Finish() {
                    gate.store(finished);
                    gate.notify_all();
                }
            } finish{*gate};
            return std::invoke(body);
        });
        try {
            return task.value();
        } catch (const CancellationError&) {
            int expected = queued;
            if (!gate->compare_exchange_strong(expected, abandoned)) {
                for (int now = gate->load(); now != finished; now = gate->load()) {
                    gate->wait(now);
                }
            }
            throw;
        }
    }
};

} // namespace Platform::Concurrency
