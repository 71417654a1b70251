#include <Platform/Cleaning/CommonModuleCleaner.hpp>

#include <Platform/Cleaning/CleanableNodeType.hpp>

namespace Platform::Cleaning {

CommonModuleCleaner::CommonModuleCleaner(Resolvers dependencyResolvers,
                                         std::shared_ptr<const QueueTasksProgressTransformerType> progressTransformer,
                                         std::function<void()> beforeClean, std::function<void()> afterClean,
                                         TasksProcessorProvider tasksProcessorProvider)
    : dependencyResolvers_(std::move(dependencyResolvers)), progressTransformer_(std::move(progressTransformer)),
      beforeClean_(std::move(beforeClean)), afterClean_(std::move(afterClean)),
      tasksProcessorProvider_(std::move(tasksProcessorProvider)) {}

void CommonModuleCleaner::clean(const std::vector<std::shared_ptr<TreeNodes::Node>>& nodes,
                                std::function<void(CleanQueueResult)> completion) {
    std::vector<CleanTask> tasks;
    for (const auto& node : nodes) {
        const auto* cleanable = dynamic_cast<const CleanableNodeType*>(node.get());
        if (!cleanable || !cleanable->cleaner()) {
            continue;
        }
        if (auto task = cleanable->cleaner()->makeTask(*node)) {
            tasks.push_back(std::move(*task));
        }
    }
    if (beforeClean_) {
        beforeClean_();
    }
    auto processor = tasksProcessorProvider_(dependencyResolvers_);
    {
        std::lock_guard lock(mutex_);
        processor_ = processor;
    }
    processor->process(
        std::move(tasks),
        [this](const std::vector<QueuedTaskProgress>& records) {
            rows_.send(progressTransformer_ ? progressTransformer_->transform(records)
                                            : std::vector<CleanTaskProgress>{});
        },
        [this, completion = std::move(completion)](CleanQueueResult result) {
            if (afterClean_) {
                afterClean_();
            }
            if (completion) {
                completion(std::move(result));
            }
        });
}

void CommonModuleCleaner::cancel() {
    std::shared_ptr<TasksProcessorType> processor;
    {
        std::lock_guard lock(mutex_);
        processor = processor_;
    }
    if (processor) {
        processor->cancel();
    }
}

} // namespace Platform::Cleaning
