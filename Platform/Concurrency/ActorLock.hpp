#pragma once

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

namespace Platform::Concurrency {

/// The lock of an actor: a class whose state sits behind one mutex. An operation takes a `Guard` for its
/// synchronous steps; every wait inside it goes through `Guard::await` or `Guard::wait`, which release the lock for
/// the wait, so other operations run meanwhile (an actor's reentrancy) and wait points stand out in the code.
/// After a wait, re-read the state: it may have changed. Not recursive: an operation must not call another
/// operation of the same actor while it holds the guard.
///
///     auto guard = lock_.lock();
///     auto request = pending_;                                      // guarded state, read under the lock
///     auto reply = guard.await([&] { return transport_->send(request); });
///     pending_ = std::nullopt;                                      // the lock is held again here
class ActorLock {
public:
    class Guard {
    public:
        /// Runs `wait` with the lock released and takes the lock back afterwards, also when `wait` throws.
        template <typename Wait> decltype(auto) await(Wait&& wait) {
            Relock relock(lock_);
            return std::invoke(std::forward<Wait>(wait));
        }

        /// Waits on `condition` with the lock released until `ready()` holds (checked under the lock). Throws
        /// `CancellationError` when the current task is cancelled first.
        template <typename Predicate> void wait(std::condition_variable_any& condition, Predicate ready) {
            if (!waitUnlessCancelled(condition, lock_, std::move(ready))) {
                throw CancellationError();
            }
        }

    private:
        friend class ActorLock;
        explicit Guard(std::mutex& mutex) : lock_(mutex) {}

        struct Relock {
            explicit Relock(std::unique_lock<std::mutex>& lock) : lock(lock) { lock.unlock(); }
            ~Relock() { lock.lock(); }
            Relock(const Relock&) = delete;
            Relock& operator=(const Relock&) = delete;
            std::unique_lock<std::mutex>& lock;
        };

        std::unique_lock<std::mutex> lock_;
    };

    /// Takes the lock until the guard goes.
    [[nodiscard]] Guard lock() { return Guard(mutex_); }

private:
    std::mutex mutex_;
};

} // namespace Platform::Concurrency
