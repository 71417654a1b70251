#pragma once

#include <RuvoDomain/Contracts/ChatContentReporting.hpp>
#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>
#include <RuvoModuleInterface/RuvoAnalyticsEvent.hpp>

#include <functional>

namespace RuvoModule {

/// Turns the starts of turns, finished turns and reply ratings into the host's product analytics events; every
/// other value is ignored. Calls `track` on the caller's thread.
class ChatTurnAnalytics final : public RuvoDomain::ChatContentReporting, public RuvoDomain::AgentTelemetryReporting {
public:
    using Track = std::function<void(const RuvoModuleInterface::RuvoAnalyticsEvent&)>;

    /// An absent `track` tracks nothing.
    explicit ChatTurnAnalytics(Track track) : track_(std::move(track)) {}

    /// A started turn's request, by its source; a tip's case is the one whose request is exactly the text.
    void report(const RuvoDomain::ChatContentEvent& event) override;
    void report(RuvoDomain::AgentTelemetryRecord record) noexcept override;

private:
    const Track track_;
};

} // namespace RuvoModule
