/*
 * Passes `logDebug` a lambda instead of finished text, so that building the line is left to the
 * logger; the lambda captures by reference.
 */
#include <Platform/NFRTelemetry/LoggedNFRPipelineTracker.hpp>

#include <fmt/format.h>

namespace Platform::NFRTelemetry {

LoggedNFRPipelineTracker::LoggedNFRPipelineTracker() : category_("nfr") {}

LoggedNFRPipelineTracker::LoggedNFRPipelineTracker(std::shared_ptr<LogKit::LogKitType> writer)
    : category_("nfr", std::move(writer)) {}

void LoggedNFRPipelineTracker::trackTaskStarted(NFRTaskType task) {
    LogKit::logDebug(category_, [&] { return fmt::format("task {} started", name(task)); });
}

void LoggedNFRPipelineTracker::trackTaskFinished(NFRTaskType task, std::optional<std::int64_t> foundCount) {
    LogKit::logDebug(category_, [&] {
        // Tests whether a count is present, not whether it is positive: a count of 0 still prints
        // "found 0".
        return foundCount ? fmt::format("task {} finished, found {}", name(task), *foundCount)
                          : fmt::format("task {} finished", name(task));
    });
}

} // namespace Platform::NFRTelemetry
