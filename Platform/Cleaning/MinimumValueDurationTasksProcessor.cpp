#include <Platform/Cleaning/MinimumValueDurationTasksProcessor.hpp>

#include <Platform/Cleaning/ControllableCancelledError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Publishers/CancellableSet.hpp>

#include <algorithm>
#include <cmath>

namespace Platform::Cleaning {

MinimumValueDurationTasksProcessor::MinimumValueDurationTasksProcessor(
    double minimumDuration, std::vector<std::shared_ptr<DependencyResolverType>> dependencyResolvers,
    std::shared_ptr<const Concurrency::Clock> clock)
    : minimumDuration_(minimumDuration), dependencyResolvers_(std::move(dependencyResolvers)),
      clock_(clock ? std::move(clock) : Concurrency::ContinuousClock::shared()), executor_("cleaning.tasks-processor") {
}

void MinimumValueDurationTasksProcessor::process(std::vector<CleanTask> tasks, OnProgress onProgress,
                                                 Completion completion) {
    executor_.enqueue([this, tasks = std::move(tasks), onProgress = std::move(onProgress),
                       completion = std::move(completion)] { run(tasks, onProgress, completion); });
}

void MinimumValueDurationTasksProcessor::cancel() {
    std::shared_ptr<ScanTasks::Controllable> running;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        running = running_;
    }
    if (running) {
        running->cancel();
    }
}

bool MinimumValueDurationTasksProcessor::begin(const std::shared_ptr<ScanTasks::Controllable>& control) {
    std::lock_guard lock(mutex_);
    running_ = control;
    return !cancelled_;
}

void MinimumValueDurationTasksProcessor::run(const std::vector<CleanTask>& tasks, const OnProgress& onProgress,
                                             const Completion& completion) {
    const auto start = clock_->now();
    std::mutex recordsMutex;
    std::vector<QueuedTaskProgress> records;
    for (const auto& task : tasks) {
        records.push_back({task.info, QueuedTaskState::waiting, 0, task.taskProgressable->taskProgressValue()});
    }
    auto emit = [&] {
        std::vector<QueuedTaskProgress> copy;
        {
            std::lock_guard lock(recordsMutex);
            copy = records;
        }
        if (onProgress) {
            onProgress(copy);
        }
    };
    auto setRecord = [&](std::size_t index, auto&& change) {
        {
            std::lock_guard lock(recordsMutex);
            change(records[index]);
        }
        emit();
    };
    emit();

    CleanQueueResult result;
    bool anyCancelled = false;
    std::size_t failures = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const auto& task = tasks[i];
        if (!begin(task.controllable)) {
            anyCancelled = true;
            result.operationResults.push_back({task.info, std::make_exception_ptr(ControllableCancelledError())});
            setRecord(i, [](QueuedTaskProgress& r) { r.state = QueuedTaskState::cancelled; });
            continue;
        }
        setRecord(i, [](QueuedTaskProgress& r) { r.state = QueuedTaskState::running; });
        Publishers::CancellableSet subscriptions;
        task.taskProgressable->taskProgressValuePublisher()
            .dropFirst()
            .sink([&, i](const CleanQueueProgressValue& value) {
                setRecord(i, [&](QueuedTaskProgress& r) { r.progressValue = value; });
            })
            .store(subscriptions);
        task.progressable->progressValuePublisher()
            .sink([&, i](double value) {
                const int percent = static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 100));
                setRecord(i, [&](QueuedTaskProgress& r) { r.percentDone = percent; });
            })
            .store(subscriptions);
        QueuedTaskState ending = QueuedTaskState::finished;
        try {
            auto output = task.task->execute();
            failures += static_cast<std::size_t>(
                std::count_if(output.begin(), output.end(), [](const NodeCleanResult& r) { return !r; }));
            result.operationResults.push_back({task.info, std::move(output)});
        } catch (...) {
            ++failures;
            result.operationResults.push_back({task.info, std::current_exception()});
            ending = QueuedTaskState::failed;
        }
        subscriptions.removeAll();
        if (task.controllable->isCancelled()) {
            anyCancelled = true;
            ending = QueuedTaskState::cancelled;
        }
        begin(nullptr);
        setRecord(i, [&](QueuedTaskProgress& r) { r.state = ending; });
    }

    const auto minimum = Concurrency::Duration::seconds(minimumDuration_);
    if (const auto elapsed = clock_->now() - start; elapsed < minimum) {
        clock_->sleepFor(minimum - elapsed);
    }

    const std::size_t cleaned = result.cleanedNodes().size();
    if (anyCancelled) {
        result.outcome = CleanQueueResult::Outcome::cancelled;
    } else if (tasks.empty()) {
        result.outcome = CleanQueueResult::Outcome::nothingToClean;
    } else if (failures == 0) {
        result.outcome = CleanQueueResult::Outcome::finished;
    } else if (cleaned > 0) {
        result.outcome = CleanQueueResult::Outcome::partiallyFinished;
    } else {
        result.outcome = CleanQueueResult::Outcome::failed;
    }
    completion(std::move(result));
}

} // namespace Platform::Cleaning
