#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace Platform::Concurrency {

/// The end of a program whose work runs on the runtime's threads. Once `main` returns, the exit handlers destroy
/// the static objects of every library while a task, an executor's job or an HTTP transfer may still read them; so
/// before it returns (or calls `exit`), a program cancels every task and waits, with a bound, for the runtime's
/// threads to finish their jobs.
class ProgramEnd {
public:
    ProgramEnd() = delete;

    /// Cancels every task of the process, for the rest of its life: those running or waiting now and those made
    /// later, which start cancelled. Covers every form of task (detached, unstructured, child, group member,
    /// submitted to an executor), since each cancellation made outside a task follows the program's.
    static void cancelAllTasks() noexcept;
    /// Whether `cancelAllTasks()` has been called.
    [[nodiscard]] static bool isEnding() noexcept;

    /// The jobs queued or running on the runtime's threads: tasks, the threads of task groups, executors' jobs and
    /// the other jobs of spare threads (HTTP transfers). A job counts until what it captured is destroyed.
    [[nodiscard]] static std::size_t runningJobs() noexcept;
    /// Waits until no job runs on the runtime's threads or until `deadline`; returns whether none runs. Every few
    /// milliseconds meanwhile `serve` runs on the calling thread, for the jobs that wait on that thread (the main
    /// thread's queue).
    [[nodiscard]] static bool waitForRunningJobs(std::chrono::steady_clock::time_point deadline,
                                                 const std::function<void()>& serve = {});
};

namespace detail {

/// Counts a job queued on or handed to one of the runtime's threads; `jobEnded` once it ran and its captures went.
void jobStarted() noexcept;
void jobEnded() noexcept;

} // namespace detail

} // namespace Platform::Concurrency
