#pragma once

#include <RuvoModuleInterface/RuvoAnalyticsEvent.hpp>

#include <RuvoDomain/Telemetry/AgentTelemetryRecord.hpp>
#include <RuvoDomain/Turn/ChatRequestSource.hpp>

#include <optional>

namespace RuvoModuleInterface::TurnAnalytics {

/// The event of a turn that starts from `source`; `matchedTip` is the cleanup case whose tip text the request
/// matched, if any. Scripted turns give none.
[[nodiscard]] std::optional<RuvoAnalyticsEvent>
requestSubmitted(RuvoDomain::ChatRequestSource source, std::optional<AgentAbilitiesCore::CleanupCase::ID> matchedTip);

/// The event of a finished turn's record; none for other records and for scripted turns or turns without a source.
[[nodiscard]] std::optional<RuvoAnalyticsEvent> responseReceived(const RuvoDomain::AgentTelemetryRecord& record);

/// The event of a reply rating's record: `like` for up, `dislike` for down without a reason; none otherwise.
[[nodiscard]] std::optional<RuvoAnalyticsEvent> responseRated(const RuvoDomain::AgentTelemetryRecord& record);

} // namespace RuvoModuleInterface::TurnAnalytics
