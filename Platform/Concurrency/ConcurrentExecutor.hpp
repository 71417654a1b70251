#pragma once

#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Concurrency/QualityOfService.hpp>
#include <Platform/Concurrency/WorkerThreads.hpp>

#include <cstddef>
#include <string>

namespace Platform::Concurrency {

/// A pool of worker threads that run queued jobs side by side, in queueing order as threads free up.
/// Jobs should be short: a job that waits holds its thread, so long waits belong in a `Task`.
class ConcurrentExecutor final : public Executor {
public:
    /// The process-wide pool for `quality`, made on first use.
    [[nodiscard]] static ConcurrentExecutor& shared(QualityOfService quality = QualityOfService::unspecified);

    ConcurrentExecutor(std::string label, std::size_t threadCount,
                       QualityOfService quality = QualityOfService::unspecified)
        : workers_(std::move(label), quality, threadCount) {}

    void enqueue(Job job) override { workers_.enqueue(std::move(job)); }
    /// True on one of this pool's threads.
    [[nodiscard]] bool isCurrent() const { return workers_.isWorkerThread(); }

private:
    detail::WorkerThreads workers_;
};

} // namespace Platform::Concurrency
