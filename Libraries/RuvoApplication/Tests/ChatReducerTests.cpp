/*
 * Checks how the chat reducer turns actions into a new AssistantState, and how a Chat maps to a
 * ChatStateProjection. The reducer tests build their starting state by sending scripted turn
 * events through the reducer itself, apply one more action and compare the result with a Chat
 * built by hand. Whole states or chats are compared wherever possible, so an unwanted side change
 * also fails a test. The projection test needs no reducer: it applies events straight to a Chat
 * and reads off the phase.
 */
#include "ApplicationTestSupport.hpp"

#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoApplication/Store/ChatReducer.hpp>
#include <RuvoApplication/Store/ChatStateProjection.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>

#include <RuvoDomain/Tests/ChatTestSupport.hpp>
#include <RuvoDomain/Turn/ToolCallExecutionState.hpp>

#include <gtest/gtest.h>

namespace RuvoApplication {
namespace {

using namespace RuvoDomain;
using RuvoDomain::Testing::ChatScript;
using Testing::Kind;

// A fixed time, so that an event the reducer stamps itself can be compared for equality with one
// built in a test.
const Platform::Foundation::Date reducerNow(5000);

class ChatReducerTest : public ::testing::Test {
protected:
    // Takes the state by value, so a test can pass a const state and still compare the result with
    // the untouched original.
    AssistantState reduce(AssistantState state, const DXRedux::ActionType& action) const {
        return reducer(std::move(state), action);
    }
    /// A state whose chat has applied `events`.
    AssistantState with(std::initializer_list<TurnEvent> events) const {
        // Starts from a default state and goes through UpdateTurn, so the chat's entry is created
        // by the reducer and nothing gets selected on the way.
        AssistantState state;
        for (const auto& event : events) {
            state = reduce(std::move(state), ChatActions::UpdateTurn(event));
        }
        return state;
    }
    static UserInputAction::SubmitQuery submit(const ChatID& chat, std::string text) {
        return {chat, UserInputFields{std::move(text), {}, std::nullopt, ChatRequestSource::typed}};
    }

    // The reducer gets its time from this function, which ties the events it creates to
    // reducerNow.
    DXRedux::Reducer<AssistantState> reducer = chatReducer([] { return reducerNow; });
    ChatScript script;
    TurnID turn{UUID::random()};
    Phantom<ConfirmationCard, UUID> card{UUID::random()};
};

TEST_F(ChatReducerTest, SelectingAndActivatingAddABareEntryOnlyWhenMissing) {
    // The existing chat holds a turn, so replacing its entry with a bare one would show up in the
    // comparison below.
    const AssistantState thinking = with({script.user(turn, "hi")});
    for (const bool activate : {false, true}) {
        SCOPED_TRACE(activate ? "ChatActivated" : "SelectChat");
        const auto apply = [&](AssistantState state, const ChatID& chat) {
            return activate ? reduce(std::move(state), ChatActions::ChatActivated(chat))
                            : reduce(std::move(state), ChatActions::SelectChat(chat));
        };
        // A random ID has no entry yet, so both actions must add one equal to a newly constructed
        // Chat.
        const ChatID fresh(UUID::random());
        auto state = apply(thinking, fresh);
        EXPECT_EQ(state.selectedDestination, SelectedDestination::chat(fresh));
        EXPECT_EQ(state.chatStates.at(fresh), Chat(fresh));

        // Going back to the first chat changes the selection only; its entry must still hold the
        // turn it had before.
        state = apply(state, script.chat());
        EXPECT_EQ(state.activeChatID(), script.chat());
        EXPECT_EQ(state.chatStates.at(script.chat()), thinking.chatStates.at(script.chat()));
    }
}

// The event arrives for a chat the state has never seen. The entry is made first and the event
// then applied to it, so the message is not lost.
TEST_F(ChatReducerTest, UpdateTurnCreatesTheEntryBeforeApplying) {
    const auto event = script.user(turn, "hi");
    const auto state = reduce(AssistantState{}, ChatActions::UpdateTurn(event));
    Chat expected(script.chat());
    expected.apply(event);
    EXPECT_EQ(state.chatStates.at(script.chat()), expected);
    // An event for a chat does not open it: the selection keeps its default value.
    EXPECT_EQ(state.selectedDestination, SelectedDestination::createNewChat());
}

TEST_F(ChatReducerTest, SubmitQueryQueuesOnlyBehindACleaningWithoutQueuedRequest) {
    // The same card goes from pending to confirmed within one turn, which is what puts the chat
    // into a cleaning.
    const AssistantState cleaning =
        with({script.user(turn, "clean"), script.cardMessage(turn, card, ConfirmationCard::State::pending()),
              script.cardMessage(turn, card, ConfirmationCard::State::confirmed())});
    // The rest of the test means nothing unless the chat can take a queued request, so stop here
    // if it cannot.
    ASSERT_TRUE(cleaning.chatStates.at(script.chat()).acceptsQueuedRequest());

    auto state = reduce(cleaning, submit(script.chat(), "then empty the bin"));
    Chat expected = cleaning.chatStates.at(script.chat());
    // The reducer is expected to act as if a requestQueued event had arrived for the current turn,
    // stamped with its own clock.
    expected.apply(TurnEvent(turn, script.chat(), Kind::requestQueued("then empty the bin"), reducerNow));
    EXPECT_EQ(state.chatStates.at(script.chat()), expected);
    EXPECT_EQ(state.chatStates.at(script.chat()).currentTurn()->queuedRequest, "then empty the bin");

    struct Case {
        std::string name;
        AssistantState state;
        ChatID chat;
    };
    // The first case reuses the state from above, whose queue place is taken by "then empty the
    // bin"; a second text must not overwrite it.
    const std::vector<Case> unchanged{
        {"already queued", state, script.chat()},
        {"thinking, not cleaning", with({script.user(turn, "hi")}), script.chat()},
        {"no entry", AssistantState{}, script.chat()},
    };
    for (const auto& [name, before, chat] : unchanged) {
        SCOPED_TRACE(name);
        // Comparing the whole state also proves that submitting to an unknown chat does not create
        // an entry for it.
        EXPECT_EQ(reduce(before, submit(chat, "more")), before);
    }
}

TEST_F(ChatReducerTest, ChatDeletedRemovesTheEntryAndKeepsTheSelection) {
    // The chat is selected before it is deleted, so the test can tell removing the entry apart
    // from clearing the selection.
    auto state = reduce(with({script.user(turn, "hi")}), ChatActions::SelectChat(script.chat()));
    state = reduce(state, ChatActions::ChatDeleted(script.chat()));
    EXPECT_FALSE(state.chatStates.contains(script.chat()));
    EXPECT_EQ(state.activeChatID(), script.chat());
}

TEST_F(ChatReducerTest, OtherActionsLeaveTheStateAlone) {
    const auto before = with({script.user(turn, "hi")});
    // ClearChat and CancelTurn both name a chat that has an entry, so the equality is not just the
    // result of a missing chat.
    EXPECT_EQ(reduce(before, ChatActions::ClearChat(script.chat())), before);
    EXPECT_EQ(reduce(before, UserInputAction::CancelTurn(script.chat())), before);
}

TEST(ChatStateProjectionTest, ProjectsTheCurrentTurnsPhase) {
    const ChatScript script;
    const TurnID turn(UUID::random());
    // Builds a chat from events alone. An empty chat projects to preparing, while a chat whose
    // turn has started without a phase projects to idle, so the two must not be mixed up.
    const auto chatAfter = [&](std::vector<TurnEvent> events) {
        Chat chat(script.chat());
        for (const auto& event : events) {
            chat.apply(event);
        }
        return chat;
    };
    struct Case {
        std::string name;
        Chat chat;
        ChatStateProjection projection;
    };
    // The tool call cases need no user message before them: progress for "call_7" gives executing
    // with that ID, and its finished result moves the turn on to submitting. A completed turn
    // falls back to idle.
    const std::vector<Case> cases{
        {"no turn", Chat(script.chat()), ChatStateProjection::preparing()},
        {"no phase", chatAfter({script.event(turn, Kind::turnStarted())}), ChatStateProjection::idle()},
        {"thinking", chatAfter({script.user(turn, "hi")}), ChatStateProjection::activeTurn(ChatTurnState::thinking())},
        {"executing", chatAfter({script.progress(turn, "call_7", ToolCallExecutionState::executing())}),
         ChatStateProjection::activeTurn(ChatTurnState::executing(Phantom<ToolCall, std::string>("call_7")))},
        {"submitting", chatAfter({script.finished(turn, "call_7", ToolCallResult::ExecutionStatus::success)}),
         ChatStateProjection::activeTurn(ChatTurnState::submitting())},
        {"completed", chatAfter({script.user(turn, "hi"), script.event(turn, Kind::turnCompleted())}),
         ChatStateProjection::idle()},
    };
    for (const auto& [name, chat, projection] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(chatStateProjection(chat), projection);
        // Compares the derived flag as well; the fixed values it must have are checked after the
        // loop.
        EXPECT_EQ(chatStateProjection(chat).hasActiveTurn(), projection.hasActiveTurn());
    }
    EXPECT_FALSE(ChatStateProjection::preparing().hasActiveTurn());
    EXPECT_FALSE(ChatStateProjection::idle().hasActiveTurn());
    EXPECT_TRUE(ChatStateProjection::activeTurn(ChatTurnState::submitting()).hasActiveTurn());
    // The call ID takes part in equality, so moving from one tool call to another counts as a
    // change of state.
    EXPECT_NE(ChatTurnState::executing(Phantom<ToolCall, std::string>("a")),
              ChatTurnState::executing(Phantom<ToolCall, std::string>("b")));
}

} // namespace
} // namespace RuvoApplication
