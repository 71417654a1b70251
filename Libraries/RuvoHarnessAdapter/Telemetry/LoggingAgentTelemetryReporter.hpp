#pragma once

#include <RuvoDomain/Telemetry/AgentTelemetryRecord.hpp>
#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>

#include <string>

namespace RuvoHarnessAdapter {

/// Writes every agent telemetry record as one line of name=value fields at info level to the module's
/// "AgentTelemetry" logger, under the record's turn when it has one.
class LoggingAgentTelemetryReporter final : public RuvoDomain::AgentTelemetryReporting {
public:
    void report(RuvoDomain::AgentTelemetryRecord record) noexcept override;
};

/// The record's line, without the turn marker: "-" for an absent value, durations as "%.2fs".
[[nodiscard]] std::string agentTelemetryLine(const RuvoDomain::AgentTelemetryRecord& record);

} // namespace RuvoHarnessAdapter
