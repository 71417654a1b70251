#pragma once

#include <RuvoDomain/Telemetry/AgentTelemetryRecord.hpp>

namespace RuvoDomain {

/// Where producers hand telemetry records, one at a time: the log reporter and the analytics reporter implement it.
class AgentTelemetryReporting {
public:
    virtual ~AgentTelemetryReporting() = default;

    /// Called synchronously from any thread; a failure to report stays with the reporter.
    virtual void report(AgentTelemetryRecord record) noexcept = 0;
};

} // namespace RuvoDomain
