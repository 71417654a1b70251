#pragma once

#include <Platform/Concurrency/Executor.hpp>

#include <utility>

namespace Platform::Concurrency {

/// Holds the one job queued into it and runs it when asked, on the asking thread: a task submitted to it runs on a
/// thread that would otherwise wait for it, and is still a task of its own that cancellation reaches.
class HeldJobExecutor final : public Executor {
public:
    void enqueue(Job job) override { job_ = std::move(job); }

    /// Runs the held job, if any, once.
    void run() {
        if (job_) {
            std::exchange(job_, nullptr)();
        }
    }

private:
    Job job_;
};

} // namespace Platform::Concurrency
