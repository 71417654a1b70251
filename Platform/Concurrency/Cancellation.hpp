#pragma once

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <functional>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace Platform::Concurrency {

/// True when the current task has been cancelled. Always false outside a task.
[[nodiscard]] inline bool isCancelled() {
    return TaskContext::current().isCancelled();
}

/// Throws `CancellationError` when the current task has been cancelled.
inline void checkCancellation() {
    if (isCancelled()) {
        throw CancellationError();
    }
}

/// Runs `operation`; while it runs, cancellation of the current task calls `onCancel` at once, on the thread that
/// cancels. When the task is already cancelled, `onCancel` runs before `operation` starts. `onCancel` must not
/// throw (an escaping error ends the program), must be quick, and must not wait for `operation`.
template <typename Operation, typename OnCancel>
decltype(auto) withTaskCancellationHandler(Operation&& operation, OnCancel&& onCancel) {
    std::stop_callback handler(TaskContext::current().cancellationToken(), std::forward<OnCancel>(onCancel));
    return std::invoke(std::forward<Operation>(operation));
}

} // namespace Platform::Concurrency
