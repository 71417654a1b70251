/*
 * Checks the three mappings from chat activity to analytics events, and the equality and numbering
 * of the events themselves. The helpers turn() and rated() build the two record kinds; each record
 * reader is given its own kind through a table and then the other kind, which must yield no event.
 * An empty optional in a table row means that nothing is to be reported, so those rows guard
 * against sending an event at all, where the others guard its content.
 */
#include <RuvoModuleInterface/TurnAnalytics.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace RuvoModuleInterface {
namespace {

using AgentAbilitiesCore::CleanupCase::ID;
using RuvoDomain::AgentTelemetryRecord;
using RuvoDomain::ChatRequestSource;
using RuvoDomain::ReplyFeedback;
using RuvoDomain::TurnOutcome;
using Event = RuvoAnalyticsEvent;

// Shared by both record helpers; no expectation below depends on its value.
const auto turnID = AgentTelemetryRecord::TurnID(Platform::Foundation::UUID());

// Only outcome, source and duration vary, the three values responseReceived reads; the rest are
// fixed fillers. The default 4.5 is also the duration the table test expects back in the event, so
// changing one means changing the other.
AgentTelemetryRecord turn(TurnOutcome outcome, std::optional<ChatRequestSource> source, double duration = 4.5) {
    return AgentTelemetryRecord::Turn{
        .scope = {RuvoDomain::TelemetrySessionID(Platform::Foundation::UUID()), turnID},
        .startedAt = Platform::Foundation::Date(0),
        .duration = duration,
        .outcome = outcome,
        .errorClass = std::nullopt,
        .timeToFirstToken = std::nullopt,
        .modelCalls = 1,
        .toolCalls = 0,
        .workflow = std::nullopt,
        .source = source,
        .index = 0,
        .promptLength = 5,
        .replyLength = 7,
        .contextTokens = std::nullopt,
        .contextWindow = std::nullopt,
        .promptVersion = std::nullopt,
    };
}

AgentTelemetryRecord rated(ReplyFeedback feedback) {
    return AgentTelemetryRecord::ReplyRated{std::nullopt, turnID, Platform::Foundation::Date(0), feedback};
}

TEST(TurnAnalytics, RequestSubmittedFollowsTheSource) {
    struct Case {
        ChatRequestSource source;
        std::optional<ID> tip;
        std::optional<Event> event;
    };
    // The typed row carries a tip and still expects a personal request, and the script row carries
    // one and expects nothing: the tip counts only when the source is a tip.
    const Case cases[] = {
        {ChatRequestSource::typed, ID::trashBins, Event(Event::RequestSubmitted{Event::Request::personal()})},
        {ChatRequestSource::tip, ID::trashBins,
         Event(Event::RequestSubmitted{Event::Request::suggestion(ID::trashBins)})},
        {ChatRequestSource::tip, std::nullopt,
         Event(Event::RequestSubmitted{Event::Request::suggestion(std::nullopt)})},
        {ChatRequestSource::optionsCard, std::nullopt,
         Event(Event::RequestSubmitted{Event::Request::card(Event::CardKind::options)})},
        {ChatRequestSource::folderCard, std::nullopt,
         Event(Event::RequestSubmitted{Event::Request::card(Event::CardKind::folder)})},
        {ChatRequestSource::script, ID::downloads, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TurnAnalytics::requestSubmitted(c.source, c.tip), c.event) << static_cast<int>(c.source);
    }
    // These differences give the table its force: if suggestions with and without a tip compared
    // equal, a lost tip would pass unseen.
    EXPECT_NE(Event::Request::suggestion(std::nullopt), Event::Request::suggestion(ID::aiJunk));
    EXPECT_NE(Event::Request::card(Event::CardKind::options), Event::Request::card(Event::CardKind::folder));
    EXPECT_NE(Event::Request::personal(), Event::Request::suggestion(std::nullopt));
}

TEST(TurnAnalytics, ResponseReceivedMapsTheOutcomeOfUserTurns) {
    struct Case {
        TurnOutcome outcome;
        std::optional<ChatRequestSource> source;
        std::optional<Event::Response> response;
    };
    // Four outcomes share the limit response. The last two rows keep a completed outcome, so only
    // the source can be what suppresses the event.
    const Case cases[] = {
        {TurnOutcome::completed, ChatRequestSource::typed, Event::Response::completed},
        {TurnOutcome::stoppedByUser, ChatRequestSource::tip, Event::Response::interrupted},
        {TurnOutcome::failed, ChatRequestSource::optionsCard, Event::Response::failed},
        {TurnOutcome::stepLimit, ChatRequestSource::folderCard, Event::Response::limit},
        {TurnOutcome::tokenLimit, ChatRequestSource::typed, Event::Response::limit},
        {TurnOutcome::timeLimit, ChatRequestSource::typed, Event::Response::limit},
        {TurnOutcome::tokenBudget, ChatRequestSource::typed, Event::Response::limit},
        {TurnOutcome::completed, ChatRequestSource::script, std::nullopt},
        {TurnOutcome::completed, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto event = TurnAnalytics::responseReceived(turn(c.outcome, c.source));
        if (c.response) {
            EXPECT_EQ(event, Event(Event::ResponseReceived{*c.response, 4.5})) << static_cast<int>(c.outcome);
        } else {
            EXPECT_EQ(event, std::nullopt) << static_cast<int>(c.outcome);
        }
    }
    EXPECT_EQ(TurnAnalytics::responseReceived(rated(ReplyFeedback::up())), std::nullopt);
    // NaN passes through as the duration, so the event differs from itself. The assertion comes
    // first because dereferencing an empty optional is undefined.
    const auto withNaN = TurnAnalytics::responseReceived(turn(TurnOutcome::completed, ChatRequestSource::typed, NAN));
    ASSERT_TRUE(withNaN);
    EXPECT_NE(*withNaN, *withNaN);
}

TEST(TurnAnalytics, ResponseRatedGivesLikeAndPlainDislikeOnly) {
    struct Case {
        const char* name;
        ReplyFeedback feedback;
        std::optional<Event> event;
    };
    // A dislike is reported only without a reason; the row with one expects nothing, as does a
    // cleared rating.
    const Case cases[] = {
        {"up", ReplyFeedback::up(), Event(Event::ResponseRated{Event::Rating::like})},
        {"down", ReplyFeedback::down(std::nullopt), Event(Event::ResponseRated{Event::Rating::dislike})},
        {"down with a reason", ReplyFeedback::down(RuvoDomain::ReplyFeedbackReason::slow), std::nullopt},
        {"cleared", ReplyFeedback::cleared(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TurnAnalytics::responseRated(rated(c.feedback)), c.event) << c.name;
    }
    EXPECT_EQ(TurnAnalytics::responseRated(turn(TurnOutcome::completed, ChatRequestSource::typed)), std::nullopt);
}

TEST(RuvoAnalyticsEvent, CasesKeepTheirOrderAndPayloads) {
    EXPECT_EQ(Event(Event::Opened{Event::EntryPoint::sidebar}).kind(), Event::Case::opened);
    EXPECT_EQ(Event(Event::IntroModalAskAssistantClicked{}).kind(), Event::Case::introModalAskAssistantClicked);
    // Pins the enumerator's number: a case put in ahead of it would shift it to 16 and fail here.
    EXPECT_EQ(static_cast<int>(Event::Case::introModalAskAssistantClicked), 15);
    EXPECT_EQ(Event(Event::ChatCleared{}), Event(Event::ChatCleared{}));
    // Both hold true, so only the kind of event can set them apart; the next two checks vary the
    // payload within one kind.
    EXPECT_NE(Event(Event::TermsToggled{true}), Event(Event::DataSharingChanged{true}));
    EXPECT_NE(Event(Event::TermsToggled{true}), Event(Event::TermsToggled{false}));
    EXPECT_NE(Event(Event::ResponseReceived{Event::Response::completed, 1}),
              Event(Event::ResponseReceived{Event::Response::completed, 2}));
}

} // namespace
} // namespace RuvoModuleInterface
