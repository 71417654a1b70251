/*
 * Runs queued jobs on a fixed set of threads, starting them in the order they were added. A
 * producer adds a job under the mutex, raises a flag and wakes one thread; an idle thread polls
 * that flag for a while before it sleeps on the condition variable. Jobs run with the mutex
 * released, so they may add further jobs. Stopping lets the threads empty the queue before they
 * end.
 */
#include <Platform/Concurrency/WorkerThreads.hpp>

#include <Platform/Concurrency/ProgramEnd.hpp>
#include <Platform/Concurrency/SpinWait.hpp>

#include <algorithm>
#include <atomic>
#include <sys/resource.h>
#include <unistd.h>

namespace Platform::Concurrency::detail {

// Owned jointly by the pool and each of its threads, so a detached thread can go on using it after
// the pool object is gone.
struct WorkerThreads::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Executor::Job> jobs;         // guarded by mutex
    bool stopping = false;                  // guarded by mutex
    std::atomic<bool> news = false;         // set under mutex with a job or `stopping`; polled without it
    std::atomic<bool> polling = false;      // one idle thread polls at a time; the others sleep at once
    std::vector<std::thread::id> workerIds; // guarded by mutex
};

namespace {
int niceness(QualityOfService quality) {
    switch (quality) {
    case QualityOfService::background:
        return 10;
    case QualityOfService::utility:
        return 5;
    default:
        // Raising priority above the process's needs privileges; the upper classes keep the default.
        return 0;
    }
}
} // namespace

WorkerThreads::WorkerThreads(std::string label, QualityOfService quality, std::size_t threadCount)
    : label_(std::move(label)), shared_(std::make_shared<Shared>()) {
    // A request for 0 threads gives 1, as jobs would otherwise never run.
    threadCount = std::max<std::size_t>(1, threadCount);
    threads_.reserve(threadCount);
    // Held until all ids are listed: new threads block on it at their first step, so no job runs
    // while isWorkerThread() could still miss its thread.
    std::lock_guard lock(shared_->mutex);
    for (std::size_t i = 0; i < threadCount; ++i) {
        threads_.emplace_back([shared = shared_, quality] { work(shared, quality); });
        shared_->workerIds.push_back(threads_.back().get_id());
    }
}

WorkerThreads::~WorkerThreads() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->changed.notify_all();
    // A thread cannot join itself, so when a job destroys the pool the threads are left to finish
    // on their own.
    bool fromWorker = isWorkerThread();
    for (auto& thread : threads_) {
        if (fromWorker) {
            thread.detach();
        } else {
            thread.join();
        }
    }
}

void WorkerThreads::enqueue(Executor::Job job) {
    // Comes before the push, since a worker could otherwise finish the job and call jobEnded()
    // first.
    jobStarted();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->jobs.push_back(std::move(job));
        shared_->news.store(true, std::memory_order_release);
    }
    shared_->changed.notify_one();
}

bool WorkerThreads::isWorkerThread() const {
    std::lock_guard lock(shared_->mutex);
    return std::ranges::find(shared_->workerIds, std::this_thread::get_id()) != shared_->workerIds.end();
}

void WorkerThreads::work(const std::shared_ptr<Shared>& shared, QualityOfService quality) {
    if (int nice = niceness(quality)) {
        // Linux applies this to the single thread whose id is given, not to the whole process.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
    }
    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (shared->jobs.empty() && !shared->stopping) {
            // Jobs often come in quick succession: polling first spares both sides a sleep and a wake-up.
            shared->news.store(false, std::memory_order_relaxed);
            // The flag was cleared under the lock with the queue empty, so any later push raises
            // it again and no job goes unnoticed.
            lock.unlock();
            if (!shared->polling.exchange(true, std::memory_order_relaxed)) {
                (void)spinUntil([&] { return shared->news.load(std::memory_order_acquire); });
                shared->polling.store(false, std::memory_order_relaxed);
            }
            lock.lock();
        }
        // Tests the real state under the lock, so it does not matter whether polling saw news,
        // gave up or was skipped.
        shared->changed.wait(lock, [&] { return !shared->jobs.empty() || shared->stopping; });
        // The wait ended without a job, so the pool is stopping and the queue is drained.
        if (shared->jobs.empty()) {
            return;
        }
        Executor::Job job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        lock.unlock();
        job();
        // Destroys what the job captured before it counts as ended, and outside the lock, so those
        // destructors may use the pool.
        job = nullptr;
        jobEnded();
        lock.lock();
    }
}

} // namespace Platform::Concurrency::detail
