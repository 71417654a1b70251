/*
 * Runs the assistant store against a service that records its calls, in both directions:
 * dispatched actions become calls on the service, and events emitted by the service become changes
 * of the state. Tests wait for a state or for a number of calls, since neither need be there when
 * dispatch returns, and use a barrier where nothing is expected to happen. Clearing a chat follows
 * a fixed path that several tests rely on: create a fresh chat, select it, delete the old one,
 * then drop its entry. The last test drives one middleware by hand, without a store.
 */
#include "StoreTestSupport.hpp"

#include <RuvoApplication/Store/ActiveChatTrackingMiddleware.hpp>

#include <RuvoDomain/Turn/ToolCallExecutionState.hpp>

#include <gtest/gtest.h>

namespace RuvoApplication {
namespace {

using namespace RuvoDomain;
using RuvoDomain::Testing::ChatScript;
using Testing::Kind;
using Testing::Operation;

// Adds nothing to the shared fixture but a suite name of its own.
class ChatMiddlewareTest : public Testing::StoreTest {};

TEST_F(ChatMiddlewareTest, StartUpRestoresOrCreatesExactlyOneChat) {
    struct Case {
        std::string name;
        bool stored;
        bool restoreFails;
    };
    for (const auto& [name, stored, restoreFails] : std::vector<Case>{
             {"no stored chat", false, false}, {"failed restore", false, true}, {"stored chat", true, false}}) {
        SCOPED_TRACE(name);
        auto service = std::make_shared<Testing::RecordingChatApplicationService>();
        const ChatID created(UUID::random());
        const ChatID restored(UUID::random());
        service->setCreatedChats({created});
        if (stored) {
            service->setRestoredChat(Chat(restored));
        }
        service->fail(Operation::restoreActiveChat, restoreFails);
        // A failed restore counts as no stored chat: both lead to the created one, and only the
        // third case expects the restored one.
        const ChatID expected = stored ? restored : created;

        // Making the store already sets off the start-up, so the service's answers and failures
        // have to be in place before this line.
        const auto store = AssistantStoreFactory::make({service, {}, nullptr});
        Testing::StateReader reader(*store);
        const auto state = reader.waitFor([&](const AssistantState& s) { return s.activeChatID() == expected; });
        EXPECT_EQ(state.chatStates.at(expected), Chat(expected));
        // The state can show the chat before the service has been called for it, so the calls are
        // awaited separately.
        service->waitForCalls(Operation::startChat, 1);
        service->waitForCalls(Operation::setActiveChat, 1);

        const auto calls = service->calls();
        EXPECT_EQ(calls.front().operation, Operation::restoreActiveChat);
        // A restored chat must not be accompanied by a new one, so creation is counted as well: 0
        // calls with a stored chat, otherwise 1.
        EXPECT_EQ(service->calls(Operation::createNewChat).size(), stored ? 0U : 1U);
        EXPECT_EQ(service->calls(Operation::startChat).at(0).chat, expected);
        EXPECT_EQ(service->calls(Operation::setActiveChat).at(0).chat, expected);
    }
}

TEST_F(ChatMiddlewareTest, AChatBegunBeforeTheStoredChatsWereReadGivesWayToTheStoredActiveChatOnceTheyAre) {
    auto service = std::make_shared<Testing::RecordingChatApplicationService>();
    const ChatID begun(UUID::random());
    const ChatID stored(UUID::random());
    service->setCreatedChats({begun});
    const auto store = AssistantStoreFactory::make({service, {}, nullptr});
    Testing::StateReader reader(*store);
    (void)reader.waitFor([&](const AssistantState& s) { return s.activeChatID() == begun; });
    // The store must have asked to be told before the test answers below. The request names the
    // chat begun, so the service can tell whether the stored active chat is a different one.
    service->waitForCalls(Operation::restoreActiveChatOnceRead, 1);
    EXPECT_EQ(service->calls(Operation::restoreActiveChatOnceRead).at(0).chat, begun);

    service->readStoredChats(Chat(stored));
    (void)reader.waitFor([&](const AssistantState& s) { return s.activeChatID() == stored; });
    // The first start was for the chat begun, so the stored chat's is at index 1. Moving to it
    // creates no further chat.
    service->waitForCalls(Operation::startChat, 2);
    EXPECT_EQ(service->calls(Operation::startChat).at(1).chat, stored);
    EXPECT_EQ(service->calls(Operation::createNewChat).size(), 1U);
}

TEST_F(ChatMiddlewareTest, TurnEventsButStreamedTextBecomeTurnUpdates) {
    start();
    const ChatScript other{ChatID(UUID::random())};
    const TurnID turn(UUID::random());
    // A streamed fragment of a chat the store has never seen would otherwise create its entry.
    service->emit(other.event(turn, Kind::assistantTextStreamed("Hel")));
    const ChatScript chat(initial);
    auto state = deliver(chat.user(turn, "clean up"));
    // The fragment was emitted before the message just delivered, so a missing entry means it was
    // dropped, not that it is still on its way.
    EXPECT_FALSE(state.chatStates.contains(other.chat()));

    state = deliver(chat.event(turn, Kind::requestQueued("and then")));
    // A queued request from the service is applied like any other event.
    EXPECT_EQ(state.chatStates.at(initial).currentTurn()->queuedRequest, "and then");
    // An event of an unknown chat creates its entry from a bare chat.
    state = deliver(other.user(turn, "hi"));
    EXPECT_EQ(state.chatStates.at(other.chat()).currentTurn()->request, "hi");
}

TEST_F(ChatMiddlewareTest, ClearChatClearsOnlyTheSelectedChatWhenItCanClear) {
    struct Case {
        std::string name;
        std::function<TurnEvent(const ChatScript&, const TurnID&)> lastEvent; // none: no turn
        bool clears;
    };
    // One event puts a chat into each phase. A chat can be cleared with no turn or with a
    // completed one, and not while it is thinking, executing a tool call or submitting its result.
    const std::vector<Case> cases{
        {"no turn", nullptr, true},
        {"thinking", [](const ChatScript& s, const TurnID& t) { return s.user(t, "hi"); }, false},
        {"executing",
         [](const ChatScript& s, const TurnID& t) {
             return s.progress(t, "call", ToolCallExecutionState::executing());
         },
         false},
        {"submitting",
         [](const ChatScript& s, const TurnID& t) {
             return s.finished(t, "call", ToolCallResult::ExecutionStatus::success);
         },
         false},
        {"completed", [](const ChatScript& s, const TurnID& t) { return s.event(t, Kind::turnCompleted()); }, true},
    };
    start();
    // Follows the selection through the cases. The first case clears the initial chat, so the next
    // three work on its successor, each adding a turn to it; the last case completes a turn there
    // and clears that chat too.
    ChatID selected = initial;
    for (const auto& [name, lastEvent, clears] : cases) {
        SCOPED_TRACE(name);
        const ChatScript chat(selected);
        // A function made from nullptr is empty and tests as false; calling it would throw.
        if (lastEvent) {
            deliver(lastEvent(chat, TurnID(UUID::random())));
        }
        // The record grows over all cases, so deletions are compared with the count before this
        // one.
        const auto deletesBefore = calls(Operation::deleteChat).size();
        const ChatID fresh(UUID::random());
        // Also set for the cases that must not clear, so that a clearing done by mistake would
        // show as a changed selection.
        service->setCreatedChats({fresh});
        store->dispatch(ChatActions::ClearChat(selected));
        if (clears) {
            // Both conditions are needed: the selection moves to the fresh chat first, and the old
            // entry goes only after the deletion.
            const auto state = reader->waitFor(
                [&](const AssistantState& s) { return s.activeChatID() == fresh && !s.chatStates.contains(selected); });
            EXPECT_EQ(state.chatStates.at(fresh), Chat(fresh));
            service->waitForCalls(Operation::deleteChat, deletesBefore + 1);
            EXPECT_EQ(calls(Operation::deleteChat).back().chat, selected);
            // Looks for the fresh chat's start by its identifier and not by a count, as starts
            // from the start-up and earlier cases are in the record too.
            service->waitUntil([&](const auto& all) {
                return std::ranges::any_of(all, [&](const auto& call) {
                    return call.operation == Operation::startChat && call.chat == fresh;
                });
            });
            selected = fresh;
        } else {
            // With no change to wait for, the barrier takes the place of the awaited state before
            // the test checks that all stayed as it was.
            const auto state = barrier();
            EXPECT_EQ(state.activeChatID(), selected);
            EXPECT_TRUE(state.chatStates.contains(selected));
            EXPECT_EQ(calls(Operation::deleteChat).size(), deletesBefore);
        }
    }
}

TEST_F(ChatMiddlewareTest, ClearChatForAnotherChatDoesNothing) {
    start();
    const ChatID other(UUID::random());
    store->dispatch(ChatActions::ClearChat(other));
    barrier();
    // The one creation is the start-up's own.
    EXPECT_EQ(calls(Operation::createNewChat).size(), 1U);
    EXPECT_TRUE(calls(Operation::deleteChat).empty());
}

TEST_F(ChatMiddlewareTest, ClearChatClearsASelectedChatWithoutEntry) {
    start();
    // Removes the entry but leaves the selection on this chat. Clearing must then go by the
    // selection and treat the missing entry like a chat without a turn.
    store->dispatch(ChatActions::ChatDeleted(initial));
    const auto fresh = ChatID(UUID::random());
    service->setCreatedChats({fresh});
    store->dispatch(ChatActions::ClearChat(initial));
    reader->waitFor([&](const AssistantState& s) { return s.activeChatID() == fresh; });
    service->waitForCalls(Operation::deleteChat, 1);
    EXPECT_EQ(calls(Operation::deleteChat).at(0).chat, initial);
}

TEST_F(ChatMiddlewareTest, ClearChatWithNothingSelectedClearsTheNamedChat) {
    // The start-up's fresh chat fails, so the selection stays on the new-chat screen.
    service->fail(Operation::createNewChat);
    store = AssistantStoreFactory::make({service, {}, nullptr});
    reader.emplace(*store);
    // The failing creation has to be over before the failure is lifted. Otherwise the start-up
    // might succeed and select a chat, and the named chat would no longer be clearable.
    service->waitForCalls(Operation::createNewChat, 1);
    service->fail(Operation::createNewChat, false);
    const ChatID named(UUID::random());
    const ChatID fresh(UUID::random());
    service->setCreatedChats({fresh});
    store->dispatch(ChatActions::ClearChat(named));
    service->waitForCalls(Operation::deleteChat, 1);
    EXPECT_EQ(calls(Operation::deleteChat).at(0).chat, named);
    reader->waitFor([&](const AssistantState& s) { return s.activeChatID() == fresh; });
}

TEST_F(ChatMiddlewareTest, AFailedStepStopsTheClearing) {
    start();
    // A failed fresh chat deletes nothing.
    service->fail(Operation::createNewChat);
    store->dispatch(ChatActions::ClearChat(initial));
    // The first creation belongs to the start-up, the second to this clearing.
    service->waitForCalls(Operation::createNewChat, 2);
    auto state = barrier();
    EXPECT_TRUE(state.chatStates.contains(initial));
    EXPECT_TRUE(calls(Operation::deleteChat).empty());

    // A failed deletion reports no deletion.
    service->fail(Operation::createNewChat, false);
    service->fail(Operation::deleteChat);
    const ChatID fresh(UUID::random());
    service->setCreatedChats({fresh});
    store->dispatch(ChatActions::ClearChat(initial));
    // The fresh chat is selected although the deletion fails, because selecting comes before
    // deleting.
    reader->waitFor([&](const AssistantState& s) { return s.activeChatID() == fresh; });
    service->waitForCalls(Operation::deleteChat, 1);
    // The next clearing dispatches its deletion after the failed one would have.
    service->fail(Operation::deleteChat, false);
    store->dispatch(ChatActions::ClearChat(fresh));
    service->waitForCalls(Operation::deleteChat, 2);
    state = reader->waitFor([&](const AssistantState& s) { return !s.chatStates.contains(fresh); });
    // The entry is dropped only after the service has deleted the chat, so the chat whose deletion
    // failed is still there while the later one is gone.
    EXPECT_TRUE(state.chatStates.contains(initial));
}

TEST_F(ChatMiddlewareTest, TrackingReportsOnlyAMoveToADifferentChat) {
    start();
    // The start-up's report must be in before the selections below, so that it is the first in the
    // record.
    service->waitForCalls(Operation::setActiveChat, 1);
    const ChatID other(UUID::random());
    // Of these four selections two are moves: to the other chat and back. Selecting the chat that
    // is already selected reports nothing, so with the start-up's report 3 calls are expected.
    store->dispatch(ChatActions::SelectChat(initial));
    store->dispatch(ChatActions::SelectChat(other));
    store->dispatch(ChatActions::SelectChat(other));
    store->dispatch(ChatActions::SelectChat(initial));
    service->waitForCalls(Operation::setActiveChat, 3);
    barrier();
    std::vector<std::optional<ChatID>> reported;
    for (const auto& call : calls(Operation::setActiveChat)) {
        reported.push_back(call.chat);
    }
    // The two later reports may be recorded in either order, so they are sorted, while the first
    // stays in its place to be checked as the start-up's.
    std::ranges::sort(reported.begin() + 1, reported.end(), {},
                      [](const auto& id) { return id->value().uuidString(); });
    std::vector<std::optional<ChatID>> expected{initial, initial, other};
    // The identifiers are random, so the expected list needs the same sort to end up in the same
    // order.
    std::ranges::sort(expected.begin() + 1, expected.end(), {},
                      [](const auto& id) { return id->value().uuidString(); });
    EXPECT_EQ(reported, expected);
}

TEST(ActiveChatTrackingTest, AMoveToTheNewChatScreenIsNotReported) {
    auto service = std::make_shared<Testing::RecordingChatApplicationService>();
    ActiveChatTrackingMiddleware tracking(service);
    const ChatID chat(UUID::random());
    AssistantState state;
    state.selectedDestination = SelectedDestination::chat(chat);
    // Plays the store's part: the state is handed out as a copy, and the last callback changes it
    // as the rest of the chain would. The action names the same chat in both moves, so the
    // expected count holds only if reports follow from the selection before and after, not from
    // the action.
    const auto move = [&](SelectedDestination to) {
        tracking.onAction(
            DXRedux::makeAction(ChatActions::SelectChat(chat)), [&] { return state; }, nullptr,
            [&](const DXRedux::Action&) { state.selectedDestination = to; });
    };
    // Leaves the chat for the new-chat screen and then returns to it. Only the return is reported,
    // which gives one call in all.
    move(SelectedDestination::createNewChat());
    move(SelectedDestination::chat(chat));
    service->waitForCalls(Operation::setActiveChat, 1);
    EXPECT_EQ(service->calls(Operation::setActiveChat).size(), 1U);
}

} // namespace
} // namespace RuvoApplication
