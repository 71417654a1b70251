#include <Platform/Concurrency/ProgramEnd.hpp>

#include <Platform/Concurrency/TaskContext.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace Platform::Concurrency {

namespace {

struct State {
    std::stop_source ending;
    std::atomic<std::size_t> running = 0;
    std::atomic<std::size_t> waiters = 0;
    std::mutex mutex;
    std::condition_variable idle; // notified under mutex when `running` drops to 0 while someone waits
};

State& state() {
    // Never destroyed: jobs still running at exit must not find it gone.
    static State* const shared = new State;
    return *shared;
}

/// How long a wait lasts before the waiter serves its own thread again.
constexpr auto serveInterval = std::chrono::milliseconds(2);

} // namespace

void ProgramEnd::cancelAllTasks() noexcept {
    state().ending.request_stop();
}

bool ProgramEnd::isEnding() noexcept {
    return state().ending.stop_requested();
}

std::size_t ProgramEnd::runningJobs() noexcept {
    return state().running.load();
}

bool ProgramEnd::waitForRunningJobs(std::chrono::steady_clock::time_point deadline,
                                    const std::function<void()>& serve) {
    State& shared = state();
    shared.waiters.fetch_add(1);
    for (;;) {
        {
            std::unique_lock lock(shared.mutex);
            const auto until = std::min(deadline, std::chrono::steady_clock::now() + serveInterval);
            if (shared.idle.wait_until(lock, until, [&] { return shared.running.load() == 0; })) {
                break;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        if (serve) {
            serve();
        }
    }
    shared.waiters.fetch_sub(1);
    return shared.running.load() == 0;
}

namespace detail {

std::stop_token programEndToken() noexcept {
    return state().ending.get_token();
}

void jobStarted() noexcept {
    state().running.fetch_add(1);
}

void jobEnded() noexcept {
    State& shared = state();
    if (shared.running.fetch_sub(1) == 1 && shared.waiters.load() > 0) {
        // Under the lock, so that a waiter between its check and its sleep cannot miss it.
        std::lock_guard lock(shared.mutex);
        shared.idle.notify_all();
    }
}

} // namespace detail

} // namespace Platform::Concurrency
