/*
 * Turns chat activity into analytics events, with an empty optional meaning that nothing is
 * reported. The request mapping works from the source, while the two record readers first check
 * which alternative the record holds and give up on another kind. The functions keep no state, so
 * they can be called in any order.
 */
#include <RuvoModuleInterface/TurnAnalytics.hpp>

namespace RuvoModuleInterface::TurnAnalytics {

using RuvoDomain::AgentTelemetryRecord;
using RuvoDomain::ChatRequestSource;
using Event = RuvoAnalyticsEvent;

std::optional<RuvoAnalyticsEvent> requestSubmitted(ChatRequestSource source,
                                                   std::optional<AgentAbilitiesCore::CleanupCase::ID> matchedTip) {
    switch (source) {
    case ChatRequestSource::typed:
        return Event(Event::RequestSubmitted{Event::Request::personal()});
    case ChatRequestSource::tip:
        return Event(Event::RequestSubmitted{Event::Request::suggestion(matchedTip)});
    case ChatRequestSource::optionsCard:
        return Event(Event::RequestSubmitted{Event::Request::card(Event::CardKind::options)});
    case ChatRequestSource::folderCard:
        return Event(Event::RequestSubmitted{Event::Request::card(Event::CardKind::folder)});
    case ChatRequestSource::script:
        return std::nullopt;
    }
    // Reached only by a value outside the listed enumerators; without it such a value would run
    // off the end of the function.
    return std::nullopt;
}

std::optional<RuvoAnalyticsEvent> responseReceived(const AgentTelemetryRecord& record) {
    const auto* turn = std::get_if<AgentTelemetryRecord::Turn>(&record.value());
    // The order matters: the source is dereferenced only once the record is known to be a turn and
    // the source to be present.
    if (!turn || !turn->source || *turn->source == ChatRequestSource::script) {
        return std::nullopt;
    }
    // An outcome that no case below names keeps this value and is reported as a limit.
    Event::Response response = Event::Response::limit;
    switch (turn->outcome) {
    case RuvoDomain::TurnOutcome::completed:
        response = Event::Response::completed;
        break;
    case RuvoDomain::TurnOutcome::stoppedByUser:
        response = Event::Response::interrupted;
        break;
    case RuvoDomain::TurnOutcome::failed:
        response = Event::Response::failed;
        break;
    case RuvoDomain::TurnOutcome::stepLimit:
    case RuvoDomain::TurnOutcome::tokenLimit:
    case RuvoDomain::TurnOutcome::timeLimit:
    case RuvoDomain::TurnOutcome::tokenBudget:
        response = Event::Response::limit;
        break;
    }
    return Event(Event::ResponseReceived{response, turn->duration});
}

std::optional<RuvoAnalyticsEvent> responseRated(const AgentTelemetryRecord& record) {
    const auto* rated = std::get_if<AgentTelemetryRecord::ReplyRated>(&record.value());
    if (!rated) {
        return std::nullopt;
    }
    const auto& feedback = rated->feedback.value();
    if (std::holds_alternative<RuvoDomain::ReplyFeedback::Up>(feedback)) {
        return Event(Event::ResponseRated{Event::Rating::like});
    }
    // The reason must be absent; a dislike with one falls through to no event, as does a rating
    // that is neither up nor down.
    if (const auto* down = std::get_if<RuvoDomain::ReplyFeedback::Down>(&feedback); down && !down->reason) {
        return Event(Event::ResponseRated{Event::Rating::dislike});
    }
    return std::nullopt;
}

} // namespace RuvoModuleInterface::TurnAnalytics
