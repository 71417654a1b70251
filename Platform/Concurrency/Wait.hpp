#pragma once

#include <Platform/Concurrency/TaskContext.hpp>

#include <chrono>
#include <condition_variable>
#include <utility>

namespace Platform::Concurrency {

/// Waits on `condition`, with `lock` held on entry and on return, until `ready()` holds or the current task is
/// cancelled. Returns `ready()`: false means the wait ended by cancellation. Whoever makes `ready()` true must
/// notify `condition` after changing the state under the same lock.
template <typename Lock, typename Predicate>
[[nodiscard]] bool waitUnlessCancelled(std::condition_variable_any& condition, Lock& lock, Predicate ready) {
    return condition.wait(lock, TaskContext::current().cancellationToken(), std::move(ready));
}

/// As above, and also ends at `deadline` of any std::chrono-style clock. Returns `ready()`.
template <typename Lock, typename Clock, typename ChronoDuration, typename Predicate>
[[nodiscard]] bool waitUnlessCancelled(std::condition_variable_any& condition, Lock& lock,
                                       const std::chrono::time_point<Clock, ChronoDuration>& deadline,
                                       Predicate ready) {
    return condition.wait_until(lock, TaskContext::current().cancellationToken(), deadline, std::move(ready));
}

} // namespace Platform::Concurrency
