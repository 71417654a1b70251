#pragma once

#include <Platform/Cleaning/CleanQueueResult.hpp>
#include <Platform/Cleaning/CleanTask.hpp>
#include <Platform/Cleaning/QueuedTaskProgress.hpp>

#include <functional>
#include <vector>

namespace Platform::Cleaning {

/// Runs the tasks of one cleaning run.
class TasksProcessorType {
public:
    using OnProgress = std::function<void(const std::vector<QueuedTaskProgress>&)>;
    using Completion = std::function<void(CleanQueueResult)>;

    virtual ~TasksProcessorType() = default;
    /// Runs `tasks` one after another; `onProgress` gets every task's record after each change, `completion` the
    /// result once. Both are called on the processor's thread.
    virtual void process(std::vector<CleanTask> tasks, OnProgress onProgress, Completion completion) = 0;
    /// Cancels the running task and every task not started yet.
    virtual void cancel() = 0;
};

} // namespace Platform::Cleaning
