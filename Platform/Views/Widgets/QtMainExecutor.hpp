#pragma once

#include <Platform/Concurrency/MainExecutor.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

class QCoreApplication;
class QObject;

namespace Platform::Views {

/// The main executor over Qt's event loop: a job is posted as an event to the application's thread and runs
/// there in order with the other jobs of the thread that posted it. Made on that thread once the application
/// exists, and handed to `MainActor::setExecutor` before any main-thread work; after `exec()` returns, the
/// program calls `runPendingJobs()` so that no task waiting on the main thread is stranded.
class QtMainExecutor final : public Platform::Concurrency::MainExecutor {
public:
    explicit QtMainExecutor(QCoreApplication& application);
    ~QtMainExecutor() override;
    QtMainExecutor(const QtMainExecutor&) = delete;
    QtMainExecutor& operator=(const QtMainExecutor&) = delete;

    void enqueue(Job job) override;
    [[nodiscard]] bool isMainThread() const override;

    /// Jobs posted and not yet run.
    [[nodiscard]] std::size_t pendingJobs() const { return pending_->load(); }
    /// Runs each job posted so far and not yet run, once; jobs they post wait for the next call. Main thread only.
    void runPendingJobs();

private:
    std::unique_ptr<QObject> receiver_;
    std::thread::id mainThread_;
    std::shared_ptr<std::atomic<std::size_t>> pending_;
};

} // namespace Platform::Views
