#pragma once

#include <Platform/Cleaning/CleanQueueProgressValue.hpp>
#include <Platform/Cleaning/CleanTaskInfoType.hpp>
#include <Platform/ScanTasks/Protocols.hpp>
#include <Platform/TreeNodes/Node.hpp>

#include <exception>
#include <expected>
#include <memory>
#include <vector>

namespace Platform::Cleaning {

/// The outcome for one node: the node when it was cleaned, else the error.
using NodeCleanResult = std::expected<std::shared_ptr<TreeNodes::Node>, std::exception_ptr>;
/// What a clean task answers: one result per node.
using CleanTaskOutput = std::vector<NodeCleanResult>;

/// A clean task as the queue runs it, whatever its own type: its info, its synchronous run, its control and its
/// progress, all views of one task object.
struct CleanTask {
    std::shared_ptr<CleanTaskInfoType> info;
    std::shared_ptr<ScanTasks::ProcessingTask<CleanTaskOutput>> task;
    std::shared_ptr<ScanTasks::Controllable> controllable;
    std::shared_ptr<ScanTasks::Progressable> progressable;
    std::shared_ptr<ScanTasks::TaskProgressable<CleanQueueProgressValue>> taskProgressable;

    template <typename Task>
    [[nodiscard]] static CleanTask make(std::shared_ptr<CleanTaskInfoType> info, const std::shared_ptr<Task>& task) {
        return CleanTask{std::move(info), task, task, task, task};
    }
};

} // namespace Platform::Cleaning
