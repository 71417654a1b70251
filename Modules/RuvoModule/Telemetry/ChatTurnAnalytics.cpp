/*
 * Maps chat content events and telemetry records to product analytics events and passes on those
 * for which the mapping yields a value. The two report methods share nothing but the callback, so
 * neither depends on the other having run.
 */
#include <RuvoModule/Telemetry/ChatTurnAnalytics.hpp>

#include <RuvoModule/Tips/CleanupCaseTips.hpp>

#include <RuvoModuleInterface/TurnAnalytics.hpp>

namespace RuvoModule {

using RuvoDomain::AgentTelemetryRecord;
using RuvoDomain::ChatContentEvent;

void ChatTurnAnalytics::report(const ChatContentEvent& event) {
    const auto* started = std::get_if<ChatContentEvent::TurnStarted>(&event.value());
    if (!track_ || !started || !started->source) {
        return;
    }
    std::optional<AgentAbilitiesCore::CleanupCase::ID> matched;
    // A request from another source gets no case, even when its text equals a tip's.
    if (*started->source == RuvoDomain::ChatRequestSource::tip) {
        if (const auto tip = CleanupCaseTips::tip(std::string_view(started->request))) {
            matched = tip->id;
        }
    }
    if (const auto tracked = RuvoModuleInterface::TurnAnalytics::requestSubmitted(*started->source, matched)) {
        track_(*tracked);
    }
}

void ChatTurnAnalytics::report(AgentTelemetryRecord record) noexcept {
    // Calling an empty std::function throws, and an exception leaving this noexcept method would
    // end the program.
    if (!track_) {
        return;
    }
    std::optional<RuvoModuleInterface::RuvoAnalyticsEvent> tracked;
    switch (record.kind()) {
    case AgentTelemetryRecord::Case::turn:
        tracked = RuvoModuleInterface::TurnAnalytics::responseReceived(record);
        break;
    case AgentTelemetryRecord::Case::replyRated:
        tracked = RuvoModuleInterface::TurnAnalytics::responseRated(record);
        break;
    default:
        break;
    }
    if (tracked) {
        track_(*tracked);
    }
}

} // namespace RuvoModule
