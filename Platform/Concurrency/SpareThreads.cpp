#include <Platform/Concurrency/SpareThreads.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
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
};

struct Pool {
    std::mutex mutex;
    std::vector<IdleThread*> idle; // guarded by mutex; the most recently idle last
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
        std::unique_lock lock(shared.mutex);
        if (shared.idle.size() >= maximumIdle) {
            return;
        }
        shared.idle.push_back(&self);
        if (!self.wake.wait_for(lock, idleLimit, [&] { return static_cast<bool>(self.job); })) {
            // Nobody took this thread while the lock was free, so it is still listed.
            std::erase(shared.idle, &self);
            return;
        }
        job = std::move(self.job);
        self.job = nullptr;
    }
}

} // namespace

void runOnSpareThread(std::move_only_function<void()> job) {
    Pool& shared = pool();
    {
        std::unique_lock lock(shared.mutex);
        if (!shared.idle.empty()) {
            IdleThread* taker = shared.idle.back();
            shared.idle.pop_back();
            taker->job = std::move(job);
            taker->wake.notify_one();
            return;
        }
    }
    std::thread(serve, std::move(job)).detach();
}

} // namespace Platform::Concurrency::detail
