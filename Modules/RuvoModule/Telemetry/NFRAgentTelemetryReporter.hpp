#pragma once

#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>
#include <RuvoModuleInterface/NFRTelemetryEvent.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace RuvoModule {

/// Hands each agent telemetry record to the host's non-functional telemetry as one "ruvo_chat" event, while
/// `isEnabled` (asked for every record) says so. Calls both on the caller's thread.
class NFRAgentTelemetryReporter final : public RuvoDomain::AgentTelemetryReporting {
public:
    using IsEnabled = std::function<bool()>;
    using Send = std::function<void(const RuvoModuleInterface::NFRTelemetryEvent&)>;

    NFRAgentTelemetryReporter(IsEnabled isEnabled, Send send)
        : isEnabled_(std::move(isEnabled)), send_(std::move(send)) {}

    void report(RuvoDomain::AgentTelemetryRecord record) noexcept override;

    /// The record's event: its name, status, outcome word, label, duration, size and count by kind, the scope's
    /// session and turn first in the details, then the kind's own pairs.
    [[nodiscard]] static RuvoModuleInterface::NFRTelemetryEvent event(const RuvoDomain::AgentTelemetryRecord& record);

private:
    const IsEnabled isEnabled_;
    const Send send_;
};

/// Pairs written as "key=value" joined with ";", in order, without escaping; absent values are left out, empty
/// ones kept. None when no pair remains.
[[nodiscard]] std::optional<std::string>
telemetryDetails(const std::vector<std::pair<std::string, std::optional<std::string>>>& pairs);

} // namespace RuvoModule
