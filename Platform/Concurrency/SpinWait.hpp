#pragma once

#include <chrono>
#include <mutex>
#include <thread>

namespace Platform::Concurrency {

namespace detail {

/// How long a thread about to sleep on a condition polls first. Waking a sleeping thread costs the waker a system
/// call and the sleeper a while before it runs again (about 50 microseconds measured on a virtual machine), while
/// the work handed between two threads (a short task, one message) often ends within a few: a thread still
/// polling takes the hand-over at once, and its waker finds nobody to wake. In a chain of hand-overs (a bridge
/// call crosses five threads twice) one sleeper delays every later step past a shorter poll, so the limit outlasts
/// a few wake-ups: 50 microseconds left the bridge calls five times slower than 200 did.
inline constexpr auto spinLimit = std::chrono::microseconds(200);

inline void relaxCPU() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

/// Whether polling for another thread can pay: not on a single processor, where the awaited thread could not run
/// meanwhile.
[[nodiscard]] inline bool pollingPays() noexcept {
    static const bool pays = std::thread::hardware_concurrency() > 1;
    return pays;
}

} // namespace detail

/// Polls `ready` (cheap, lock-free: an atomic load) for a moment (`spinLimit`); returns whether it came true.
/// The caller then waits as it would have, checking its real condition under its lock, so a false or stale answer only
/// costs the poll. Does not poll on a single processor, where the awaited thread could not run meanwhile.
template <typename Ready> [[nodiscard]] bool spinUntil(Ready&& ready) {
    if (ready()) {
        return true;
    }
    if (!detail::pollingPays()) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + detail::spinLimit;
    for (unsigned round = 1;; ++round) {
        detail::relaxCPU();
        if (ready()) {
            return true;
        }
        if (round % 4 == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            // Every few polls, lets a thread runnable on this processor go first: on a busy machine it may be
            // the one awaited, and polling without yielding measured several times slower there.
            std::this_thread::yield();
        }
    }
}

/// Takes `mutex` for a section that lasts nanoseconds (a queue's push or pop), trying for a moment before sleeping
/// on it: a plain lock that finds the mutex held puts the caller to sleep and makes the holder's unlock a system
/// call to wake it, which costs both far more than the section. Two threads handing elements over one by one
/// collide on nearly every element.
[[nodiscard]] inline std::unique_lock<std::mutex> lockBriefly(std::mutex& mutex) {
    for (unsigned round = 0; round < 64; ++round) {
        if (mutex.try_lock()) {
            return std::unique_lock(mutex, std::adopt_lock);
        }
        detail::relaxCPU();
    }
    return std::unique_lock(mutex);
}

} // namespace Platform::Concurrency
