#pragma once

#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Concurrency/QualityOfService.hpp>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Concurrency::detail {

/// A FIFO of jobs drained by a fixed set of threads; the shared engine of the serial and concurrent executors.
class WorkerThreads {
public:
    WorkerThreads(std::string label, QualityOfService quality, std::size_t threadCount);
    /// Runs the jobs already queued, then joins the threads. From one of its own threads, detaches them instead.
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    void enqueue(Executor::Job job);
    [[nodiscard]] bool isWorkerThread() const;
    [[nodiscard]] const std::string& label() const { return label_; }

private:
    struct Shared;
    static void work(const std::shared_ptr<Shared>& shared, QualityOfService quality);

    std::string label_;
    std::shared_ptr<Shared> shared_;
    std::vector<std::thread> threads_;
};

} // namespace Platform::Concurrency::detail
