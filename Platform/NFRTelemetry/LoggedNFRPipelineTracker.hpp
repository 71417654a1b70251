#pragma once

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/NFRTelemetry/NFRPipelineTracker.hpp>

#include <memory>

namespace Platform::NFRTelemetry {

/// Writes each phase start and finish at debug level to the log category "nfr".
class LoggedNFRPipelineTracker final : public NFRPipelineTracker {
public:
    LoggedNFRPipelineTracker();
    explicit LoggedNFRPipelineTracker(std::shared_ptr<LogKit::LogKitType> writer);

    void trackTaskStarted(NFRTaskType task) override;
    void trackTaskFinished(NFRTaskType task, std::optional<std::int64_t> foundCount) override;

private:
    LogKit::LogCategory category_;
};

} // namespace Platform::NFRTelemetry
