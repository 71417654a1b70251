#pragma once

#include <Platform/Cleaning/DependencyResolverType.hpp>
#include <Platform/Cleaning/TasksProcessorType.hpp>
#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/ScanTasks/Protocols.hpp>

#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Cleaning {

/// Runs the tasks of a run one after another on a worker of its own, and answers no sooner than `minimumDuration`
/// seconds after the run began, so a quick run does not flash past in the queue.
class MinimumValueDurationTasksProcessor final : public TasksProcessorType {
public:
    MinimumValueDurationTasksProcessor(double minimumDuration,
                                       std::vector<std::shared_ptr<DependencyResolverType>> dependencyResolvers,
                                       std::shared_ptr<const Concurrency::Clock> clock = nullptr);

    void process(std::vector<CleanTask> tasks, OnProgress onProgress, Completion completion) override;
    void cancel() override;

    [[nodiscard]] double minimumDuration() const { return minimumDuration_; }
    [[nodiscard]] const std::vector<std::shared_ptr<DependencyResolverType>>& dependencyResolvers() const {
        return dependencyResolvers_;
    }

private:
    void run(const std::vector<CleanTask>& tasks, const OnProgress& onProgress, const Completion& completion);
    /// Makes `control` the running task's; false when the processor was cancelled already.
    bool begin(const std::shared_ptr<ScanTasks::Controllable>& control);

    const double minimumDuration_;
    const std::vector<std::shared_ptr<DependencyResolverType>> dependencyResolvers_;
    const std::shared_ptr<const Concurrency::Clock> clock_;
    std::mutex mutex_;
    bool cancelled_ = false;                           // guarded by mutex_
    std::shared_ptr<ScanTasks::Controllable> running_; // guarded by mutex_
    // Last: destroyed first, so the runs still queued finish while the rest is alive.
    Concurrency::SerialExecutor executor_;
};

} // namespace Platform::Cleaning
