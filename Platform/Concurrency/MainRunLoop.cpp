#include <Platform/Concurrency/MainRunLoop.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <unistd.h>

namespace Platform::Concurrency {

MainRunLoop& MainRunLoop::main() {
    // Never destroyed: threads still running while the process exits queue work on it after static destruction
    // has begun.
    static MainRunLoop* const loop = new MainRunLoop;
    return *loop;
}

void MainRunLoop::enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

bool MainRunLoop::isMainThread() const {
    return gettid() == getpid();
}

void MainRunLoop::requireMainThread() const {
    if (!isMainThread()) {
        throw ConcurrencyMisuseError("the main run loop runs on the main thread only");
    }
}

// Takes the front job, runs it without the lock, and takes the lock back.
bool MainRunLoop::runOne(std::unique_lock<std::mutex>& lock) {
    if (jobs_.empty()) {
        return false;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    return true;
}

std::size_t MainRunLoop::runUntilIdle() {
    requireMainThread();
    std::size_t count = 0;
    std::unique_lock lock(mutex_);
    while (runOne(lock)) {
        ++count;
    }
    return count;
}

void MainRunLoop::runUntil(const std::function<bool()>& done) {
    requireMainThread();
    std::unique_lock lock(mutex_);
    for (;;) {
        lock.unlock();
        if (done()) {
            return;
        }
        lock.lock();
        if (!waitUnlessCancelled(changed_, lock, [&] { return !jobs_.empty(); })) {
            throw CancellationError();
        }
        runOne(lock);
    }
}

void MainRunLoop::run() {
    requireMainThread();
    std::unique_lock lock(mutex_);
    stopped_ = false;
    for (;;) {
        if (!waitUnlessCancelled(changed_, lock, [&] { return !jobs_.empty() || stopped_; }) || stopped_) {
            return;
        }
        runOne(lock);
    }
}

void MainRunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

} // namespace Platform::Concurrency
