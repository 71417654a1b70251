#pragma once

#include <RuvoLoggingCore/Logger.hpp>

namespace RuvoHarnessAdapter {

// Each logger is made once, on first use, by whichever thread comes first; none has destinations of its own, so
// every line goes where the root logger's go.

/// The module's logger, the root logger's "RuvoHarnessAdapter".
[[nodiscard]] const RuvoLoggingCore::Logger& moduleLogger();
/// The module logger's "Turn", for the turn start lines.
[[nodiscard]] const RuvoLoggingCore::Logger& turnLogger();
/// The module logger's "AgentTelemetry", for the agent telemetry lines.
[[nodiscard]] const RuvoLoggingCore::Logger& agentTelemetryLogger();

} // namespace RuvoHarnessAdapter
