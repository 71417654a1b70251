#pragma once

#include <Platform/Cleaning/CleanTask.hpp>

#include <exception>
#include <memory>
#include <variant>
#include <vector>

namespace Platform::Cleaning {

/// The result of one task of a cleaning run.
struct CleanTaskResult {
    std::shared_ptr<CleanTaskInfoType> info;
    /// The task's node results, or the error it threw.
    std::variant<CleanTaskOutput, std::exception_ptr> outcome;

    /// The node results; none when the task failed as a whole.
    [[nodiscard]] const CleanTaskOutput* nodeResults() const { return std::get_if<CleanTaskOutput>(&outcome); }
};

/// The per-task results of one cleaning run and how the run ended.
struct CleanQueueResult {
    /// The first three are the successful endings.
    enum class Outcome {
        finished,          // every node was cleaned
        partiallyFinished, // some nodes were cleaned, some failed
        nothingToClean,    // no task had anything chosen
        failed,            // nothing was cleaned
        cancelled,
    };

    Outcome outcome = Outcome::nothingToClean;
    std::vector<CleanTaskResult> operationResults;

    [[nodiscard]] bool isSuccessful() const {
        return outcome == Outcome::finished || outcome == Outcome::partiallyFinished ||
               outcome == Outcome::nothingToClean;
    }
    /// The cleaned nodes of every task that did not fail, in order.
    [[nodiscard]] std::vector<std::shared_ptr<TreeNodes::Node>> cleanedNodes() const;
};

} // namespace Platform::Cleaning
