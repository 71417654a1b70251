#pragma once

#include <Platform/Cleaning/TasksProcessorType.hpp>

#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Cleaning::Testing {

/// Keeps the runs it is handed; `runNext()` runs the oldest one on the calling thread, each task in order, and
/// answers its result: every task finished with its output, or failed with what it threw.
class RecordingTasksProcessor final : public TasksProcessorType {
public:
    void process(std::vector<CleanTask> tasks, OnProgress onProgress, Completion completion) override {
        std::lock_guard lock(mutex_);
        handed_.push_back(tasks);
        pending_.push_back({std::move(tasks), std::move(onProgress), std::move(completion)});
    }
    void cancel() override {
        std::lock_guard lock(mutex_);
        ++cancelCount_;
    }

    /// Runs the oldest pending run; false when none is pending.
    bool runNext() {
        Pending run;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                return false;
            }
            run = std::move(pending_.front());
            pending_.erase(pending_.begin());
        }
        CleanQueueResult result;
        result.outcome =
            run.tasks.empty() ? CleanQueueResult::Outcome::nothingToClean : CleanQueueResult::Outcome::finished;
        for (const auto& task : run.tasks) {
            try {
                result.operationResults.push_back({task.info, task.task->execute()});
            } catch (...) {
                result.operationResults.push_back({task.info, std::current_exception()});
                result.outcome = CleanQueueResult::Outcome::failed;
            }
        }
        if (run.completion) {
            run.completion(std::move(result));
        }
        return true;
    }

    /// The tasks of every run handed over, in order.
    [[nodiscard]] std::vector<std::vector<CleanTask>> handedRuns() const {
        std::lock_guard lock(mutex_);
        return handed_;
    }
    [[nodiscard]] int cancelCount() const {
        std::lock_guard lock(mutex_);
        return cancelCount_;
    }

private:
    struct Pending {
        std::vector<CleanTask> tasks;
        OnProgress onProgress;
        Completion completion;
    };
    mutable std::mutex mutex_;
    std::vector<std::vector<CleanTask>> handed_; // guarded by mutex_
    std::vector<Pending> pending_;               // guarded by mutex_
    int cancelCount_ = 0;                        // guarded by mutex_
};

} // namespace Platform::Cleaning::Testing
