#pragma once

#include <Platform/Concurrency/MainExecutor.hpp>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Platform::Concurrency {

/// The main thread's queue of jobs, run by whoever drives it on the main thread (the process's first thread):
/// a program's `main` calls `run()`, tests call `runUntilIdle()` or `runUntil(...)` at the points they choose.
class MainRunLoop final : public MainExecutor {
public:
    /// The process's run loop, which `MainActor` uses unless given another executor.
    [[nodiscard]] static MainRunLoop& main();

    void enqueue(Job job) override;
    [[nodiscard]] bool isMainThread() const override;

    /// Runs the queued jobs, and the jobs they queue, until none is left. Returns how many ran.
    std::size_t runUntilIdle();
    /// Runs jobs as they come until `done()` holds; `done` is checked first and after every job, so it should
    /// turn true through a job. Throws `CancellationError` when the calling task is cancelled.
    void runUntil(const std::function<bool()>& done);
    /// Runs jobs as they come until `stop()` is called (from any thread).
    void run();
    void stop();

private:
    bool runOne(std::unique_lock<std::mutex>& lock);
    void requireMainThread() const;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Job> jobs_; // guarded by mutex_
    bool stopped_ = false; // guarded by mutex_
};

} // namespace Platform::Concurrency
