#pragma once

#include <RuvoFoundationExtensions/Atomic.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <vector>

namespace RuvoFoundationExtensions {

/// Running tasks cancelled together: by `cancelAll()` or when the bag goes. The bag keeps each task's handle until
/// then; a task that ended by itself stays (cancelling it does nothing).
class TaskBag {
public:
    TaskBag() = default;
    /// Cancels every task still in the bag.
    ~TaskBag() { cancelAll(); }
    TaskBag(const TaskBag&) = delete;
    TaskBag& operator=(const TaskBag&) = delete;

    template <typename T> void add(Platform::Concurrency::Task<T> task) {
        cancellables_.mutate([&](auto& list) { list.emplace_back([task = std::move(task)] { task.cancel(); }); });
    }

    /// Cancels the tasks in the order they were added and empties the bag. The cancellations run after the
    /// bag's lock is released, so a cancellation handler may use the bag.
    void cancelAll();

private:
    Atomic<std::vector<std::function<void()>>> cancellables_{{}};
};

/// Adds `task` to `bag`.
template <typename T> void store(Platform::Concurrency::Task<T> task, TaskBag& bag) {
    bag.add(std::move(task));
}

} // namespace RuvoFoundationExtensions
