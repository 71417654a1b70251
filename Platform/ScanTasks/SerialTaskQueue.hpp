#pragma once

#include <Platform/Concurrency/SerialExecutor.hpp>

#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Platform::ScanTasks {

/// Runs tasks one at a time, in the order queued, on one worker thread of its own. Destroying the queue runs the
/// tasks already queued, then stops the worker.
class SerialTaskQueue {
public:
    explicit SerialTaskQueue(std::string label) : executor_(std::move(label)) {}

    /// Queues `task`; on the worker, runs its `execute()` and hands `completion` the result, or the error it threw.
    template <typename Task, typename Completion> void enqueue(std::shared_ptr<Task> task, Completion completion) {
        executor_.enqueue([task = std::move(task), completion = std::move(completion)]() mutable {
            using Result = decltype(task->execute());
            std::expected<Result, std::exception_ptr> outcome;
            try {
                if constexpr (std::is_void_v<Result>) {
                    task->execute();
                } else {
                    outcome = task->execute();
                }
            } catch (...) {
                outcome = std::unexpected(std::current_exception());
            }
            completion(std::move(outcome));
        });
    }

    /// True on the queue's worker thread.
    [[nodiscard]] bool isCurrent() const { return executor_.isCurrent(); }

private:
    Concurrency::SerialExecutor executor_;
};

} // namespace Platform::ScanTasks
