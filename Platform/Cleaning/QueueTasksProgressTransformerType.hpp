#pragma once

#include <Platform/Cleaning/CleanTaskProgress.hpp>
#include <Platform/Cleaning/QueuedTaskProgress.hpp>

#include <string>
#include <vector>

namespace Platform::Cleaning {

/// Turns the queue's records into the rows a module shows.
class QueueTasksProgressTransformerType {
public:
    virtual ~QueueTasksProgressTransformerType() = default;
    /// One row per record, in order.
    [[nodiscard]] virtual std::vector<CleanTaskProgress>
    transform(const std::vector<QueuedTaskProgress>& records) const = 0;
    /// The title the queue shows for a task whose info gives `title`.
    [[nodiscard]] virtual std::string transformTitle(const std::string& title, const CleanTaskInfoType& info) const = 0;
};

} // namespace Platform::Cleaning
