#pragma once

#include <Platform/Cleaning/CleanQueueResult.hpp>
#include <Platform/Cleaning/CleanTaskProgress.hpp>
#include <Platform/Cleaning/DependencyResolverType.hpp>
#include <Platform/Cleaning/QueueTasksProgressTransformerType.hpp>
#include <Platform/Cleaning/TasksProcessorType.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/TreeNodes/Node.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Cleaning {

/// A module's cleaner: makes the tasks of the nodes' cleaners, runs them through a processor made for each run,
/// and shows the queue's progress as the transformer turns it into rows.
class CommonModuleCleaner {
public:
    using Resolvers = std::vector<std::shared_ptr<DependencyResolverType>>;
    using TasksProcessorProvider = std::function<std::shared_ptr<TasksProcessorType>(const Resolvers&)>;

    CommonModuleCleaner(Resolvers dependencyResolvers,
                        std::shared_ptr<const QueueTasksProgressTransformerType> progressTransformer,
                        std::function<void()> beforeClean, std::function<void()> afterClean,
                        TasksProcessorProvider tasksProcessorProvider);

    /// Cleans, through the cleaner each carries (`CleanableNodeType`), the chosen items of `nodes`; nodes without a
    /// cleaner or without chosen items add no task. `completion` gets the result on the processor's thread.
    void clean(const std::vector<std::shared_ptr<TreeNodes::Node>>& nodes,
               std::function<void(CleanQueueResult)> completion);
    /// Cancels the run in progress.
    void cancel();
    /// The rows of the run in progress: the current rows, then each change.
    [[nodiscard]] Publishers::AnyPublisher<std::vector<CleanTaskProgress>, Publishers::Never> progressRows() const {
        return rows_.eraseToAnyPublisher();
    }

private:
    const Resolvers dependencyResolvers_;
    const std::shared_ptr<const QueueTasksProgressTransformerType> progressTransformer_;
    const std::function<void()> beforeClean_;
    const std::function<void()> afterClean_;
    const TasksProcessorProvider tasksProcessorProvider_;
    Publishers::CurrentValueSubject<std::vector<CleanTaskProgress>, Publishers::Never> rows_{{}};
    std::mutex mutex_;
    std::shared_ptr<TasksProcessorType> processor_; // guarded by mutex_
};

} // namespace Platform::Cleaning
