/*
 * Drives a Chat through scripted events and checks the state it reports afterwards. Each event
 * goes through apply; six yes-or-no queries are then condensed into one Predicates value and
 * compared with a named expectation such as busy or confirming, while finer checks read the fields
 * of the current and last turn. The fixture supplies a new chat, two turn identifiers and a card
 * identifier, and its script shares the chat's identifier so that events are accepted. The order
 * of events matters: confirming a cleanup card starts cleaning only if that same card was pending.
 */
#include <RuvoDomain/Chat/Chat.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>

#include "ChatTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RuvoDomain;
using namespace RuvoDomain::Testing;

namespace {

using State = ConfirmationCard::State;
using Status = ToolCallResult::ExecutionStatus;
using Phase = Chat::Turn::Phase;

/// The predicates in one line: active, canStart, confirmation, options, cleaning, acceptsQueued.
struct Predicates {
    // The constants below and predicatesOf fill these by position. All six are bool, so a changed
    // order still compiles and must be carried through by hand.
    bool active;
    bool canStart;
    bool confirmation;
    bool options;
    bool cleaning;
    bool acceptsQueued;
    friend bool operator==(const Predicates&, const Predicates&) = default;
    // GoogleTest uses this to print a failed comparison by name; without it the struct would
    // appear as raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Predicates& p) {
        return out << "{active " << p.active << ", canStart " << p.canStart << ", confirmation " << p.confirmation
                   << ", options " << p.options << ", cleaning " << p.cleaning << ", acceptsQueued " << p.acceptsQueued
                   << "}";
    }
};

Predicates predicatesOf(const Chat& chat) {
    // Checked at each state the tests look at, so clearing and starting a turn must stay permitted
    // under the same conditions.
    EXPECT_EQ(chat.canClear(), chat.canStartTurn());
    return {chat.hasActiveTurn(),     chat.canStartTurn(), chat.awaitsConfirmation(),
            chat.awaitsOptionsPick(), chat.isCleaning(),   chat.acceptsQueuedRequest()};
}

// Covers more than an unused chat: a turn without a phase and a turn that has ended look the same
// from outside.
constexpr Predicates idle{false, true, false, false, false, false};
constexpr Predicates busy{true, false, false, false, false, false};
constexpr Predicates confirming{true, false, true, false, false, false};
// An options card sets two flags, because it waits for an answer and that answer is a pick. Other
// pending cards set only the first.
constexpr Predicates picking{true, false, true, true, false, false};
// The one expectation here in which a queued request is welcome.
constexpr Predicates cleaning{true, false, false, false, true, true};
// Cleaning goes on, but the single place for a queued request is taken.
constexpr Predicates cleaningQueued{true, false, false, false, true, false};

struct Step {
    std::string name;
    TurnEvent event;
    Predicates expected;
};

// The chat keeps its state between steps, so each expectation describes the effect of all events
// so far. A failed step is reported by name and the later ones still run.
void run(Chat& chat, const std::vector<Step>& steps) {
    for (const auto& step : steps) {
        chat.apply(step.event);
        EXPECT_EQ(predicatesOf(chat), step.expected) << step.name;
    }
}

class ChatState : public ::testing::Test {
protected:
    ChatScript script;
    // Must stay below script, since members are initialised in declaration order and this one
    // reads the script's identifier. GoogleTest builds a new fixture for each test, so no state
    // carries over.
    Chat chat{script.chat()};
    const ChatScript::TurnID turn{UUID::random()};
    const ChatScript::TurnID nextTurn{UUID::random()};
    const ChatScript::CardID card{UUID::random()};
};

TEST_F(ChatState, AFreshChatCanStartAndNothingWaits) {
    EXPECT_EQ(predicatesOf(chat), idle);
    EXPECT_FALSE(chat.currentTurn());
    EXPECT_FALSE(chat.lastTurn());
    EXPECT_FALSE(chat.offeredSuggestion());
}

TEST_F(ChatState, TurnLifecycle) {
    // Starting a turn leaves the chat idle; the user message is what makes it active. The end of a
    // tool returns to busy, and only the completed event ends the turn.
    run(chat,
        {
            {"turn started opens a turn without a phase", script.event(turn, TurnEvent::Kind::turnStarted()), idle},
            {"user message thinks", script.user(turn, "Clean up"), busy},
            {"tool runs", script.progress(turn, "t1", ToolCallExecutionState::executing()), busy},
            {"tool ends", script.finished(turn, "t1", Status::success), busy},
            {"completed", script.event(turn, TurnEvent::Kind::turnCompleted()), idle},
        });
    const auto& current = *chat.currentTurn();
    EXPECT_EQ(current.id, turn);
    EXPECT_EQ(current.phase, Phase::completed());
    EXPECT_EQ(current.request, "Clean up");
    // Finishing also records the turn as the last one, so both now hold the same state.
    EXPECT_EQ(chat.lastTurn(), chat.currentTurn());
}

TEST_F(ChatState, TurnStartedAloneLeavesThePhaseAbsent) {
    chat.apply(script.event(turn, TurnEvent::Kind::turnStarted()));
    ASSERT_TRUE(chat.currentTurn());
    // The turn exists but has no phase, and that absence is why the chat still counts as idle.
    EXPECT_FALSE(chat.currentTurn()->phase);
    EXPECT_EQ(predicatesOf(chat), idle);
}

TEST_F(ChatState, StreamedTextOfANewTurnMovesTheCurrentTurnIntoLastTurn) {
    chat.apply(script.user(turn, "First"));
    // Copied before the next event replaces the current turn, so it can be compared with lastTurn.
    const auto unfinished = *chat.currentTurn();
    chat.apply(script.event(nextTurn, TurnEvent::Kind::assistantTextStreamed("Hel")));
    EXPECT_EQ(chat.lastTurn(), unfinished);
    EXPECT_EQ(chat.currentTurn()->id, nextTurn);
    // Streamed text opens the new turn without giving it a phase. The chat therefore reads as idle
    // even though the first turn never finished.
    EXPECT_FALSE(chat.currentTurn()->phase);
    EXPECT_EQ(predicatesOf(chat), idle);
}

TEST_F(ChatState, EventsThatChangeNothing) {
    // Built without an argument, so it has a random chat identifier of its own and its events name
    // a different chat.
    const ChatScript other;
    chat.apply(script.user(turn, "Go"));
    chat.apply(script.progress(turn, "t1", ToolCallExecutionState::executing()));
    // Comparing whole chats also catches changes to turn fields that the six predicates don't
    // show.
    const Chat before = chat;
    // The first two events belong to another chat. The last two name the right chat but a turn
    // that isn't current, and neither a queued request nor a card opens a turn.
    const TurnEvent ignored[] = {
        other.user(turn, "Other chat"),
        other.event(nextTurn, TurnEvent::Kind::turnCompleted()),
        script.event(nextTurn, TurnEvent::Kind::requestQueued("later")),
        script.cardMessage(nextTurn, card, State::pending()),
    };
    for (const auto& event : ignored) {
        chat.apply(event);
        EXPECT_EQ(chat, before);
    }

    // With no current turn at all, the same two kinds still create nothing.
    Chat fresh(script.chat());
    fresh.apply(script.event(turn, TurnEvent::Kind::requestQueued("later")));
    fresh.apply(script.cardMessage(turn, card, State::pending()));
    EXPECT_EQ(fresh, Chat(script.chat()));
}

TEST_F(ChatState, QueuedRequestsKeepTheFirstAndNeedAnOpenTurn) {
    chat.apply(script.user(turn, "Clean"));
    // The turn is merely thinking here, a state in which acceptsQueuedRequest is false, and the
    // request is stored all the same. apply thus doesn't use that predicate as a gate. The second
    // request doesn't replace the first.
    chat.apply(script.event(turn, TurnEvent::Kind::requestQueued("first")));
    chat.apply(script.event(turn, TurnEvent::Kind::requestQueued("second")));
    EXPECT_EQ(chat.currentTurn()->queuedRequest, "first");

    Chat completed(script.chat());
    completed.apply(script.user(turn, "Clean"));
    completed.apply(script.event(turn, TurnEvent::Kind::turnCompleted()));
    const Chat before = completed;
    // The turn is still the current one but has completed, so a late request is dropped.
    completed.apply(script.event(turn, TurnEvent::Kind::requestQueued("late")));
    EXPECT_EQ(completed, before);
}

TEST_F(ChatState, CleanupCardPendingConfirmedCleaned) {
    // Follows one card through its states. Once cleaned, the chat returns to busy rather than
    // idle, because the turn itself is still open.
    run(chat, {
                  {"request", script.user(turn, "Clean"), busy},
                  {"pending card", script.cardMessage(turn, card, State::pending()), confirming},
                  {"confirmed", script.cardMessage(turn, card, State::confirmed()), cleaning},
                  {"queued during cleanup", script.event(turn, TurnEvent::Kind::requestQueued("next")), cleaningQueued},
                  {"cleaned", script.cardMessage(turn, card, State::cleaned("1 GB")), busy},
              });
    // Three events with the same card identifier leave one entry, so shown cards are tracked by
    // identifier.
    EXPECT_EQ(chat.currentTurn()->shownCards.size(), 1u);
    EXPECT_EQ(chat.currentTurn()->queuedRequest, "next");
}

TEST_F(ChatState, CardRules) {
    const ChatScript::CardID other{UUID::random()};
    struct Case {
        std::string name;
        std::vector<TurnEvent> events;
        Predicates expected;
    };
    // Cleaning needs three things together: a cleanup card, the confirmed state, and the same card
    // pending just before. Rows drop one each: never pending, another card's identifier, or the
    // options kind. Repeating the confirmation keeps cleaning going, while a return to pending
    // ends it and waits again.
    const Case cases[] = {
        {"options card waits for a pick",
         {script.cardMessage(turn, card, State::pending(), ConfirmationCard::Kind::options)},
         picking},
        {"full-disk-access card waits, not for a pick",
         {script.cardMessage(turn, card, State::pending(), ConfirmationCard::Kind::fullDiskAccess)},
         confirming},
        {"a confirmed cleanup card that was never pending starts nothing",
         {script.cardMessage(turn, card, State::confirmed())},
         busy},
        {"confirming another card leaves the pending one",
         {script.cardMessage(turn, card, State::pending()), script.cardMessage(turn, other, State::confirmed())},
         confirming},
        {"a confirmed options card clears the pending confirmation without cleaning",
         {script.cardMessage(turn, card, State::pending(), ConfirmationCard::Kind::options),
          script.cardMessage(turn, card, State::confirmed(), ConfirmationCard::Kind::options)},
         busy},
        {"a declined card stops waiting",
         {script.cardMessage(turn, card, State::pending()), script.cardMessage(turn, card, State::cancelled())},
         busy},
        {"confirmed again keeps cleaning",
         {script.cardMessage(turn, card, State::pending()), script.cardMessage(turn, card, State::confirmed()),
          script.cardMessage(turn, card, State::confirmed())},
         cleaning},
        {"pending again ends cleaning and waits",
         {script.cardMessage(turn, card, State::pending()), script.cardMessage(turn, card, State::confirmed()),
          script.cardMessage(turn, card, State::pending())},
         confirming},
    };
    for (const auto& c : cases) {
        // Hides the fixture's chat on purpose of isolation: each row starts from its own new one
        // and can't inherit a pending card.
        Chat chat(script.chat());
        chat.apply(script.user(turn, "Clean"));
        for (const auto& event : c.events) {
            chat.apply(event);
        }
        EXPECT_EQ(predicatesOf(chat), c.expected) << c.name;
        // A card is recorded as shown whatever its state, even when it changes nothing else.
        EXPECT_FALSE(chat.currentTurn()->shownCards.empty()) << c.name;
    }
}

TEST_F(ChatState, FinishingClearsTheWaitsAndKeepsTheRest) {
    chat.apply(script.user(turn, "Clean"));
    chat.apply(script.cardMessage(turn, card, State::pending()));
    chat.apply(script.cardMessage(turn, card, State::confirmed()));
    chat.apply(script.event(turn, TurnEvent::Kind::requestQueued("next")));
    // The same call finishes twice and both results are kept, so the count below is 2. Tool
    // results are collected per event, unlike cards, which are merged by identifier.
    chat.apply(script.finished(turn, "t1", Status::success));
    chat.apply(script.finished(turn, "t1", Status::failure));
    chat.apply(script.event(turn, TurnEvent::Kind::turnFailed(TurnFailureReason::generic("x"))));
    EXPECT_EQ(predicatesOf(chat), idle);
    const auto& turnState = *chat.currentTurn();
    EXPECT_TRUE(turnState.endedEarly);
    // Ending the turn empties the fields that describe waiting or cleaning; the request, the
    // queued request, the cards and the tool results remain readable.
    EXPECT_FALSE(turnState.pendingConfirmation);
    EXPECT_FALSE(turnState.cleaningCard);
    EXPECT_FALSE(turnState.pendingIsOptions);
    EXPECT_EQ(turnState.queuedRequest, "next");
    EXPECT_EQ(turnState.request, "Clean");
    EXPECT_EQ(turnState.shownCards.size(), 1u);
    EXPECT_EQ(turnState.completedToolCalls.size(), 2u);
    // A failed tool isn't a stopped one, so this stays false despite the failure above.
    EXPECT_FALSE(turnState.hasStoppedTool);
}

TEST_F(ChatState, ToolProgressMarksStoppedTools) {
    struct Case {
        std::string name;
        TurnEvent event;
        bool stopped;
    };
    // A tool counts as stopped either through a finished state with a cancelled result or through
    // the cancelled state itself. Success and failure don't count.
    const Case cases[] = {
        {"finished cancelled", script.finished(turn, "t", Status::cancelled), true},
        {"finished success", script.finished(turn, "t", Status::success), false},
        {"finished failure", script.finished(turn, "t", Status::failure), false},
        {"cancelled", script.progress(turn, "t", ToolCallExecutionState::cancelled()), true},
    };
    for (const auto& c : cases) {
        Chat chat(script.chat());
        chat.apply(script.user(turn, "Go"));
        // Even the idle state names a running call, so the turn enters its executing phase with
        // this identifier.
        chat.apply(script.progress(turn, "t", ToolCallExecutionState::idle()));
        EXPECT_EQ(chat.currentTurn()->phase, Phase::executingTool(Phantom<ToolCall, std::string>("t")));
        chat.apply(c.event);
        EXPECT_EQ(chat.currentTurn()->hasStoppedTool, c.stopped) << c.name;
        // All four endings return the turn to submitting and add one completed call, so the turn
        // goes on after a cancelled tool too.
        EXPECT_EQ(chat.currentTurn()->phase, Phase::submitting()) << c.name;
        EXPECT_EQ(chat.currentTurn()->completedToolCalls.size(), 1u) << c.name;
    }
}

TEST_F(ChatState, SystemMessagesMarkTheTurnWithoutEndingIt) {
    chat.apply(script.user(turn, "Go"));
    chat.apply(script.failureMessage(turn));
    EXPECT_TRUE(chat.currentTurn()->endedEarly);
    // The failure message only sets a mark. It takes a turnFailed or turnCompleted event to end
    // the turn.
    EXPECT_EQ(chat.currentTurn()->phase, Phase::thinking());
    EXPECT_EQ(predicatesOf(chat), busy);

    chat.apply(script.cancelledMessage(turn));
    EXPECT_TRUE(chat.currentTurn()->wasStopped);
    // No tool is running yet, so the cancellation marks the turn and not a tool. The same message
    // sent during a tool call, just below, sets both.
    EXPECT_FALSE(chat.currentTurn()->hasStoppedTool);
    chat.apply(script.progress(turn, "t", ToolCallExecutionState::executing()));
    chat.apply(script.cancelledMessage(turn));
    EXPECT_TRUE(chat.currentTurn()->hasStoppedTool);
    EXPECT_EQ(predicatesOf(chat), busy);
}

TEST_F(ChatState, DirectToolCallThinksWithoutTouchingTheRequest) {
    chat.apply(script.user(turn, "Clean"));
    chat.apply(script.event(turn, TurnEvent::Kind::turnCompleted()));
    // Sent to a turn that has already completed: the phase goes back to thinking, and the request
    // stays the user's text because a direct call brings none.
    chat.apply(script.directToolCall(turn));
    EXPECT_EQ(chat.currentTurn()->phase, Phase::thinking());
    EXPECT_EQ(chat.currentTurn()->request, "Clean");
}

/// Cancels a running tool, then finishes the turn, and returns what the chat offers.
std::optional<std::string> retryOffered(const ChatScript& script, const std::string& request, bool showCard,
                                        TurnEvent::Kind finish) {
    const ChatScript::TurnID turn{UUID::random()};
    Chat chat(script.chat());
    chat.apply(script.user(turn, request));
    if (showCard) {
        // A cancelled card waits for nothing, so what it adds is the fact that a card was shown.
        // That alone withholds the offer.
        chat.apply(script.cardMessage(turn, ChatScript::CardID(UUID::random()), State::cancelled()));
    }
    // The tool must be running when the cancellation arrives. In the reverse order no tool would
    // be marked as stopped by that message.
    chat.apply(script.progress(turn, "t", ToolCallExecutionState::executing()));
    chat.apply(script.cancelledMessage(turn));
    chat.apply(script.event(turn, std::move(finish)));
    // The text leaves as a string of its own, because the local chat ends with this function.
    if (const auto& offered = chat.offeredSuggestion()) {
        return offered->text();
    }
    return std::nullopt;
}

TEST_F(ChatState, AStoppedToolOffersTheRequestAgain) {
    const auto completed = TurnEvent::Kind::turnCompleted();
    const auto failed = TurnEvent::Kind::turnFailed(TurnFailureReason::known(TurnFailureReason::Kind::network));
    // Runs of spaces and tabs shrink to one space and both ends are trimmed, so the nine
    // characters become "a b c". The offer is made whether the turn completes or fails.
    EXPECT_EQ(retryOffered(script, "  a  b\tc ", false, completed), "a b c");
    EXPECT_EQ(retryOffered(script, "  a  b\tc ", false, failed), "a b c");
    // A line feed isn't treated like other white space: the request is not offered at all.
    EXPECT_EQ(retryOffered(script, "a\nb", false, completed), std::nullopt);
    EXPECT_EQ(retryOffered(script, std::string(121, 'x'), false, completed), std::nullopt);
    // The text has 122 characters as typed and still 121 after its two spaces become one, so
    // collapsing doesn't bring it below the length refused above.
    EXPECT_EQ(retryOffered(script, "a  " + std::string(119, 'x'), false, completed), std::nullopt);
    EXPECT_EQ(retryOffered(script, "a b c", true, completed), std::nullopt);
}

TEST_F(ChatState, SuggestionsLiveFromFinishingUntilTheNextRequest) {
    chat.apply(script.user(turn, "Go"));
    chat.apply(script.suggested(turn, "Clean caches"));
    chat.apply(script.event(turn, TurnEvent::Kind::turnCompleted()));
    EXPECT_EQ(chat.offeredSuggestion(), ReplySuggestion::make("Clean caches"));

    // A second completion of the same turn changes neither the offer nor the match between last
    // and current turn.
    chat.apply(script.event(turn, TurnEvent::Kind::turnCompleted()));
    EXPECT_EQ(chat.offeredSuggestion(), ReplySuggestion::make("Clean caches"));
    EXPECT_EQ(chat.lastTurn(), chat.currentTurn());
    // Once the turn has finished, a further suggestion no longer replaces the stored one.
    chat.apply(script.suggested(turn, "Too late"));
    EXPECT_EQ(chat.currentTurn()->pendingSuggestion, ReplySuggestion::make("Clean caches"));

    // Opening the next turn isn't enough to withdraw the offer; the user's message is.
    chat.apply(script.event(nextTurn, TurnEvent::Kind::turnStarted()));
    EXPECT_EQ(chat.offeredSuggestion(), ReplySuggestion::make("Clean caches"));
    chat.apply(script.user(nextTurn, "Next"));
    EXPECT_FALSE(chat.offeredSuggestion());

    chat.apply(script.suggested(nextTurn, "Withdrawn"));
    // An assistant reply that arrives after the suggestion withdraws it, so completing the turn
    // offers nothing.
    chat.apply(script.assistant(nextTurn));
    chat.apply(script.event(nextTurn, TurnEvent::Kind::turnCompleted()));
    EXPECT_FALSE(chat.offeredSuggestion());

    Chat failing(script.chat());
    failing.apply(script.user(turn, "Go"));
    failing.apply(script.suggested(turn, "Kept back"));
    // A failed turn keeps its suggestion back. This differs from the retry of a stopped tool,
    // which is offered after a failure as well.
    failing.apply(script.event(turn, TurnEvent::Kind::turnFailed(TurnFailureReason::generic("x"))));
    EXPECT_FALSE(failing.offeredSuggestion());
}

TEST_F(ChatState, EventsOfANewTurnOpenIt) {
    // Unlike queued requests and system messages, these kinds open a turn they don't know. The
    // last two also end it in the same step.
    const TurnEvent openers[] = {
        script.event(nextTurn, TurnEvent::Kind::memorySaved(Memory("s", "f", Memory::Value(true), {}))),
        script.event(nextTurn, TurnEvent::Kind::turnFailed(TurnFailureReason::generic("x"))),
        script.event(nextTurn, TurnEvent::Kind::turnCompleted()),
    };
    for (const auto& event : openers) {
        Chat chat(script.chat());
        chat.apply(script.user(turn, "Go"));
        chat.apply(event);
        EXPECT_EQ(chat.currentTurn()->id, nextTurn);
        // Only presence is checked, because a finishing event makes the last turn equal to the
        // current one, as the lifecycle test shows.
        EXPECT_EQ(chat.lastTurn().has_value(), true);
        // The first turn was still thinking, but the predicates follow the current turn, which has
        // no running phase in any of the three rows.
        EXPECT_EQ(predicatesOf(chat), idle);
    }
}

} // namespace
