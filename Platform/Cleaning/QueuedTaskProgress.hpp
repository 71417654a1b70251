#pragma once

#include <Platform/Cleaning/CleanQueueProgressValue.hpp>
#include <Platform/Cleaning/CleanTaskInfoType.hpp>

#include <memory>

namespace Platform::Cleaning {

/// Where a task stands in the clean queue.
enum class QueuedTaskState { waiting, running, finished, failed, cancelled };

/// The queue's record of one task's progress.
struct QueuedTaskProgress {
    std::shared_ptr<CleanTaskInfoType> info;
    QueuedTaskState state = QueuedTaskState::waiting;
    /// The task's unit progress in percent, 0 to 100.
    int percentDone = 0;
    CleanQueueProgressValue progressValue;
};

} // namespace Platform::Cleaning
