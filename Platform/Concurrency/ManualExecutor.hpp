#pragma once

#include <Platform/Concurrency/Executor.hpp>

#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace Platform::Concurrency {

/// Queues its jobs and runs them only when asked, on the asking thread, oldest first: tests step through work that
/// would otherwise run on a thread of its own. Jobs may be queued from any thread.
class ManualExecutor final : public Executor {
public:
    void enqueue(Job job) override {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }

    /// Runs the oldest job; false when there is none.
    bool runNext() {
        Job job;
        {
            const std::lock_guard lock(mutex_);
            if (jobs_.empty()) {
                return false;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
        return true;
    }

    /// Runs jobs, those queued meanwhile too, until none is left; returns how many ran.
    std::size_t drain() {
        std::size_t ran = 0;
        while (runNext()) {
            ++ran;
        }
        return ran;
    }

    [[nodiscard]] std::size_t pending() const {
        const std::lock_guard lock(mutex_);
        return jobs_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<Job> jobs_; // guarded by mutex_
};

} // namespace Platform::Concurrency
