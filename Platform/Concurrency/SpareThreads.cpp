#include <Platform/Concurrency/SpareThreads.hpp>

#include <Platform/Concurrency/ProgramEnd.hpp>
#include <Platform/Concurrency/SpinWait.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Platform::Concurrency::detail {
namespace {

/// How long a thread without a job waits for one, and how many may wait at once.
constexpr auto idleLimit = std::chrono::seconds(10);
constexpr std::size_t maximumIdle = 64;

struct IdleThread {
    std::condition_variable wake;
    std::move_only_function<void()> job; // handed over under the pool's mutex
    std::atomic<bool> handed = false;    // set with `job`, so a polling thread needs no lock to see it
};

struct Pool {
    std::mutex mutex;
    std::vector<IdleThread*> idle; // guarded by mutex; the most recently idle last
    /// The one idle thread that polls: the most recently idle, which the next job goes to. Older ones sleep, so
    /// that a burst of ended tasks leaves no crowd of threads polling for processors the busy ones need.
    std::atomic<IdleThread*> poller = nullptr;
};

Pool& pool() {
    // Never destroyed: threads still waiting at exit must not find it gone.
    static Pool* const shared = new Pool;
    return *shared;
}

void serve(std::move_only_function<void()> job) {
    Pool& shared = pool();
    IdleThread self;
    for (;;) {
        job();
        job = nullptr;
        jobEnded();
        std::unique_lock lock(shared.mutex);
        if (shared.idle.size() >= maximumIdle) {
            return;
        }
        shared.idle.push_back(&self);
        shared.poller.store(&self, std::memory_order_relaxed);
        // Tasks started one after another usually come within microseconds: polling first spares both sides a
        // sleep and a wake-up.
        lock.unlock();
        (void)spinUntil([&] {
            return self.handed.load(std::memory_order_acquire) ||
                   shared.poller.load(std::memory_order_relaxed) != &self;
        });
        lock.lock();
        if (!self.wake.wait_for(lock, idleLimit, [&] { return self.handed.load(std::memory_order_relaxed); })) {
            // Nobody took this thread while the lock was free, so it is still listed.
            std::erase(shared.idle, &self);
            return;
        }
        job = std::move(self.job);
        self.job = nullptr;
        self.handed.store(false, std::memory_order_relaxed);
    }
}

/// How many stand-ins for a system without threads hold on the calling thread.
thread_local int failingThreadStarts = 0;

} // namespace

void setThreadStartsFail(bool failing) noexcept {
    failingThreadStarts += failing ? 1 : -1;
}

void runOnSpareThread(std::move_only_function<void()> job) {
    if (failingThreadStarts > 0) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    Pool& shared = pool();
    jobStarted();
    {
        std::unique_lock lock(shared.mutex);
        if (!shared.idle.empty()) {
            IdleThread* taker = shared.idle.back();
            shared.idle.pop_back();
            taker->job = std::move(job);
            taker->handed.store(true, std::memory_order_release);
            // Under the lock: once it is released the taker may run the job, return and exit. A taker still
            // polling makes this cheap, as nobody waits on the condition.
            taker->wake.notify_one();
            return;
        }
    }
    try {
        std::thread(serve, std::move(job)).detach();
    } catch (...) {
        jobEnded();
        throw;
    }
}

} // namespace Platform::Concurrency::detail
