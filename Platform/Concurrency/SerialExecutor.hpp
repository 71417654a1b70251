#pragma once

#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Concurrency/QualityOfService.hpp>
#include <Platform/Concurrency/WorkerThreads.hpp>

#include <string>

namespace Platform::Concurrency {

/// One worker thread draining a FIFO: jobs run one at a time, in the order they were queued. The stand-in for a
/// serial dispatch queue. Destroying it runs the jobs already queued, then stops the worker.
class SerialExecutor final : public Executor {
public:
    explicit SerialExecutor(std::string label, QualityOfService quality = QualityOfService::unspecified)
        : workers_(std::move(label), quality, 1) {}

    void enqueue(Job job) override { workers_.enqueue(std::move(job)); }
    /// True on the executor's own worker thread.
    [[nodiscard]] bool isCurrent() const { return workers_.isWorkerThread(); }
    [[nodiscard]] const std::string& label() const { return workers_.label(); }

private:
    detail::WorkerThreads workers_;
};

} // namespace Platform::Concurrency
