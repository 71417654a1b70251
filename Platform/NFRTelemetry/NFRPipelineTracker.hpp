#pragma once

#include <Platform/NFRTelemetry/NFRTaskType.hpp>

#include <cstdint>
#include <optional>

namespace Platform::NFRTelemetry {

/// Receives the starts and finishes of a scan pipeline's phases. Calls may come from any thread.
class NFRPipelineTracker {
public:
    virtual ~NFRPipelineTracker() = default;

    virtual void trackTaskStarted(NFRTaskType task) = 0;
    /// `foundCount`: how many items the phase found, when it counts any.
    virtual void trackTaskFinished(NFRTaskType task, std::optional<std::int64_t> foundCount) = 0;
};

} // namespace Platform::NFRTelemetry
