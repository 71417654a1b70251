/*
 * Drives a chat view model through its fixture and checks what it shows, scrolls and reports.
 * History is applied in one go, while later messages pass through a queue and enter one at a time.
 * The shown list runs from newest to oldest, so front() is the bottom of the chat. Tests send
 * through the provider, run the main loop until a condition holds, then read the model, the
 * tracker and the logged lines. Some take view models out of the list, call their callbacks, and
 * check that nothing gets through once the chat has been released.
 */
#include <RuvoComponents/Transcript/ChatViewModel.hpp>

#include "ChatTranscriptFixture.hpp"

#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>
#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>
#include <RuvoComponents/ToolProgress/ToolCallProgressViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoFileOutputMessageViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoInstallAppCardViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/SystemMessageViewModel.hpp>
#include <RuvoComponents/Transcript/UserMessageViewModel.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

namespace RuvoComponents {
namespace {

using namespace Testing;
using Platform::Concurrency::MainRunLoop;

// Gives the identifiers in list order, newest first, so an expected list reads from the bottom of
// the chat upwards.
std::vector<std::string> shownIDs(const ChatViewModel& model) {
    std::vector<std::string> result;
    for (const auto& message : model.messages().get()) {
        result.push_back(message->id());
    }
    return result;
}

std::size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(ChatViewModelQueue, ABatchBeforeTheHistoryEntersAfterItOneMessagePerStep) {
    ChatFixture chat({user("u1", turnA())});
    chat.deliver({text("a", turnB(), finished("One")), text("b", turnB(), finished("Two"))});
    EXPECT_EQ(shownIDs(*chat.model), std::vector<std::string>{});
    EXPECT_EQ(chat.model->singleMessageInsertionQueue().size(), 2U);

    // After each main-thread job: how many messages are shown and what the trigger says.
    std::vector<std::pair<std::size_t, std::uint64_t>> steps;
    chat.model->loadInitialMessages();
    // The condition doubles as a probe: the loop evaluates it between jobs, so a change of state
    // is seen as it happens. A job that changes neither number adds no entry.
    MainRunLoop::main().runUntil([&] {
        const auto state =
            std::make_pair(chat.model->messages().get().size(), chat.model->scrollToBottomTrigger().get());
        if (steps.empty() || steps.back() != state) {
            steps.push_back(state);
        }
        return chat.model->singleMessageInsertionQueue().empty() && chat.model->messages().get().size() == 3;
    });
    // Empty at first; then the history's one message with the trigger still at 0; then each queued
    // message adds one row and one scroll. A jump from {1, 0} to three messages would mean that
    // both had entered in one step.
    const std::vector<std::pair<std::size_t, std::uint64_t>> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 2}};
    EXPECT_EQ(steps, expected);
    // "a" goes to the bottom as its turn isn't shown, giving a, u1. "b" has the same turn and
    // rank, so it enters after "a", at the front: b, a, u1.
    EXPECT_EQ(shownIDs(*chat.model), (std::vector<std::string>{"b", "a", "u1"}));
    EXPECT_EQ(count(chat.lines->lines(), "Providing 2 new messages [\"a\", \"b\"]"), 1U);
    // The history's u1 is absent: messages of the initial load are not reported as created.
    EXPECT_EQ(chat.tracker->created, (std::vector<std::string>{"a", "b"}));
}

TEST(ChatViewModelQueue, UpdatableVersionsReplaceWaitingOnesAndFinishedTextsQueueBehind) {
    ChatFixture chat;
    chat.deliver({text("r", turnA(), streaming("He"))});
    chat.deliver({text("r", turnA(), streaming("Hello"))});
    chat.deliver({text("r", turnA(), finished("Hello there"))});
    // Three versions arrived but two wait: "Hello" took the place of "He", while the finished text
    // lined up behind it instead of replacing it.
    EXPECT_EQ(chat.model->singleMessageInsertionQueue().size(), 2U);
    chat.load();

    EXPECT_EQ(count(chat.lines->lines(), "Inserting new message: r"), 2U);
    ASSERT_EQ(shownIDs(*chat.model), std::vector<std::string>{"r"});
    const auto& reply = dynamic_cast<const RuvoTextMessageViewModel&>(*chat.model->messages().get().front());
    EXPECT_EQ(reply.message().contents().ruvoTextMessage()->text(), "Hello there");
    // One insertion and one in-place update through the animated path.
    EXPECT_EQ(chat.model->scrollToBottomTrigger().get(), 2U);
}

TEST(ChatViewModelQueue, InPlaceUpdatesAndRemovals) {
    // Fixed to turn A, so both versions get the same identifier and the second updates the first.
    const auto progress = [](bool finished) {
        return ChatUIMessage::toolProgressMessage(turnA(), ToolCallProgressContents({}, finished, false));
    };
    ChatFixture chat({user("u1", turnA()), progress(false), text("r", turnA(), streaming("Hi"))});
    chat.load();
    const auto trigger = chat.model->scrollToBottomTrigger().get();

    // A shown tool progress updates in place, without scrolling.
    chat.deliver({progress(true)});
    chat.drain();
    EXPECT_EQ(chat.model->scrollToBottomTrigger().get(), trigger);
    EXPECT_EQ(chat.model->messages().get().size(), 3U);

    // A finished empty text removes its row and still scrolls; for an unknown identifier nothing is removed.
    chat.deliver({text("r", turnA(), finished(""))});
    chat.drain();
    EXPECT_EQ(chat.model->messages().get().size(), 2U);
    EXPECT_EQ(chat.model->scrollToBottomTrigger().get(), trigger + 1);
    chat.deliver({text("gone", turnA(), finished(""))});
    chat.drain();
    EXPECT_EQ(chat.model->messages().get().size(), 2U);
    EXPECT_EQ(chat.model->scrollToBottomTrigger().get(), trigger + 2);
    // The list runs newest first, so its last entry is the oldest message, the one at the top of
    // the chat.
    EXPECT_EQ(chat.model->lastMessageID(), "u1");
}

TEST(ChatViewModelQueue, ConsecutiveEqualBatchesAreDropped) {
    ChatFixture chat;
    chat.load();
    chat.deliver({user("u1", turnA())});
    // Sent without deliver(), which would wait for a report that a dropped batch doesn't make. Had
    // it been reported, "u1" would stand twice in the tracker's list and the check below would
    // fail.
    chat.provider->send({user("u1", turnA())});
    chat.deliver({user("u2", turnB())});
    EXPECT_EQ(chat.tracker->created, (std::vector<std::string>{"u1", "u2"}));
}

TEST(ChatViewModelOrdering, InsertionIndex) {
    struct Case {
        const char* name;
        std::vector<ChatUIMessage> history;
        ChatUIMessage message;
        std::size_t index;
    };
    // The index is into the newest-first list, so 0 is the bottom. In the third row the list is
    // u2, t, u1: tool progress ranks between a request and a text, so it goes between t and u1, at
    // 2. In the fourth the list is the memory line, t, u1; a request ranks before the other two of
    // its turn, so it lands past them, at 2 again.
    const std::vector<Case> table = {
        {"empty list", {}, text("t", turnA(), finished("x")), 0},
        {"turn not shown goes to the bottom", {user("u1", turnA())}, user("u2", turnB()), 0},
        {"after lower ranks of its turn",
         {user("u1", turnA()), text("t", turnA(), finished("x")), user("u2", turnB())},
         ChatUIMessage::toolProgressMessage(turnA(), ToolCallProgressContents({}, false, false)),
         2},
        {"above higher ranks of its turn",
         {user("u1", turnB()), text("t", turnA(), finished("x")), ChatUIMessage::systemMemorySavedMessage(turnA())},
         user("u2", turnA()),
         2},
        {"equal rank after the earlier ones",
         {text("t1", turnA(), finished("x"))},
         text("t2", turnA(), finished("y")),
         0},
    };
    for (const auto& entry : table) {
        ChatFixture chat(entry.history);
        chat.load();
        EXPECT_EQ(chat.model->insertionIndex(entry.message), entry.index) << entry.name;
    }
}

TEST(ChatViewModelOrdering, HistoryIsArrangedWithinTurnsNewestFirst) {
    // The text comes ahead of its own request here, which the load has to put right: within turn A
    // the request goes first, so it ends up last in the newest-first list.
    ChatFixture chat({text("t", turnA(), finished("x")), user("u1", turnA()), user("u2", turnB())});
    chat.load();
    EXPECT_EQ(shownIDs(*chat.model), (std::vector<std::string>{"u2", "t", "u1"}));
    EXPECT_EQ(chat.model->lastMessageID(), "u1");
    EXPECT_EQ(chat.model->scrollToBottomTrigger().get(), 0U);
}

TEST(ChatViewModelState, EmptyStateAndClearButton) {
    ChatFixture chat;
    // No messages, but no empty state either: until the history has been applied, the chat can't
    // be known to be empty.
    EXPECT_FALSE(chat.model->showsEmptyState().get());
    chat.canClear->yield(true);
    MainRunLoop::main().runUntil([&] { return chat.model->canClearChat(); });
    // Permission to clear isn't enough; the button also needs a shown message, as the checks after
    // load() confirm.
    EXPECT_FALSE(chat.model->showClearButton().get());

    chat.load();
    EXPECT_TRUE(chat.model->showsEmptyState().get());
    EXPECT_FALSE(chat.model->showClearButton().get());
    chat.deliver({user("u1", turnA())});
    chat.drain();
    EXPECT_FALSE(chat.model->showsEmptyState().get());
    EXPECT_TRUE(chat.model->showClearButton().get());

    chat.canClear->yield(false);
    MainRunLoop::main().runUntil([&] { return !chat.model->canClearChat(); });
    EXPECT_FALSE(chat.model->showClearButton().get());

    ChatFixture full({user("u1", turnA())});
    full.load();
    EXPECT_FALSE(full.model->showsEmptyState().get());
}

TEST(ChatViewModelState, ASecondHistoryIsDroppedAndAnOverwriteWarnsOnce) {
    ChatFixture chat({user("u1", turnA())});
    chat.model->loadInitialMessages();
    chat.model->loadInitialMessages();
    MainRunLoop::main().runUntil([&] { return chat.model->initialLoadCompleted().get(); });
    // The second load's result arrives on a later job and is dropped without a warning.
    chat.settle();
    EXPECT_EQ(shownIDs(*chat.model), std::vector<std::string>{"u1"});
    const std::string warning =
        "⚠️Received initial load when messages are not empty. This is an error, and can lead "
        "to issues with animations and data consistency. Overwriting existing messages.";
    EXPECT_EQ(count(chat.lines->lines(), warning), 0U);

    // Called directly, with u1 still shown, to reach the overwrite that a second load through the
    // provider doesn't.
    chat.model->applyInitialLoad({user("u2", turnB())});
    EXPECT_EQ(shownIDs(*chat.model), std::vector<std::string>{"u2"});
    EXPECT_EQ(count(chat.lines->lines(), warning), 1U);
    // The first empty load finds u2 and warns, which makes 2. The second finds an empty list and
    // stays silent, so the count is still 2.
    chat.model->applyInitialLoad({});
    chat.model->applyInitialLoad({});
    EXPECT_EQ(count(chat.lines->lines(), warning), 2U);
}

TEST(ChatViewModelTyping, TheDelayGatesTheTypingFlag) {
    ChatFixture chat;
    chat.load();

    // True then false before the delay: never shows.
    chat.setTurnActive(true);
    chat.setTurnActive(false);
    // Activity ended before the delay had passed, so even 800 ms of clock time must not raise the
    // delayed flag.
    chat.clock->advance(chat.typingDelay * 2);
    chat.settle();
    EXPECT_FALSE(chat.model->isTurnActiveForAWhile().get());

    // A new true restarts the delay, and only a full delay shows it.
    chat.setTurnActive(true);
    const auto deadline = chat.clock->now() + chat.typingDelay;
    // The sleeper has to be registered before the clock moves, or its deadline would be later than
    // the one worked out here. Half the delay is 200 ms, so the first step ends short of the
    // deadline and the second lands on it.
    chat.clock->waitForSleeperUntil(deadline);
    chat.clock->advance(chat.typingDelay / 2);
    chat.settle();
    EXPECT_FALSE(chat.model->isTurnActiveForAWhile().get());
    chat.clock->advance(chat.typingDelay / 2);
    MainRunLoop::main().runUntil([&] { return chat.model->isTurnActiveForAWhile().get(); });

    chat.setTurnActive(false);
    // setTurnActive() waits for the plain flag alone, so this also shows that the delayed flag
    // drops with it, without a delay of its own.
    EXPECT_FALSE(chat.model->isTurnActiveForAWhile().get());
}

TEST(ChatViewModelTyping, ShowsTypingIndicatorOnlyWhileNothingElseShowsProgress) {
    using Card = RuvoDomain::ConfirmationCard;
    struct Case {
        const char* name;
        std::vector<ChatUIMessage> history;
        bool shows;
    };
    // The row is optional because a running group without rows shows no progress and must not hide
    // the indicator.
    const auto progress = [](bool finished, bool withRow) {
        std::vector<ToolCallProgressItem> items;
        if (withRow) {
            items.emplace_back(ToolCallProgressItem::ID("call"), "Reading", std::nullopt,
                               ToolCallProgressItem::Status::inProgress, std::nullopt);
        }
        return ChatUIMessage::toolProgressMessage(turnA(), ToolCallProgressContents(items, finished, false));
    };
    // showTyping() turns the delayed flag on for each row, so the answer depends on the history.
    // What shows progress must belong to the current turn: a text of turn B followed by a request
    // of turn A leaves the indicator on. An empty streaming text and a finished tool group don't
    // count either.
    const std::vector<Case> table = {
        {"only a request", {user("u1", turnA())}, true},
        {"a text with text", {user("u1", turnA()), text("t", turnA(), streaming("Hi"))}, false},
        {"a text without text", {user("u1", turnA()), text("t", turnA(), streaming(""))}, true},
        {"an older turn's text", {text("t", turnB(), finished("Hi")), user("u1", turnA())}, true},
        {"running tool progress with rows", {user("u1", turnA()), progress(false, true)}, false},
        {"running tool progress without rows", {user("u1", turnA()), progress(false, false)}, true},
        {"finished tool progress", {user("u1", turnA()), progress(true, true)}, true},
        {"a waiting card", {user("u1", turnA()), cardMessage(turnA(), Card::State::pending())}, false},
        {"a cleaning card", {user("u1", turnA()), cardMessage(turnA(), Card::State::confirmed())}, false},
    };
    for (const auto& entry : table) {
        ChatFixture chat(entry.history);
        chat.load();
        chat.showTyping();
        EXPECT_EQ(chat.model->showsTypingIndicator(), entry.shows) << entry.name;
    }

    ChatFixture empty;
    empty.showTyping();
    EXPECT_TRUE(empty.model->showsTypingIndicator()) << "before the history";
    empty.load();
    EXPECT_FALSE(empty.model->showsTypingIndicator()) << "with the empty state";
}

TEST(ChatViewModelWiring, FolderCardsFollowTurnActivity) {
    ChatFixture chat({ChatUIMessage::folderCardMessage(turnA(), folderCard())});
    chat.load();
    const auto& first = dynamic_cast<const FolderCardViewModel&>(*chat.model->messages().get().front());
    EXPECT_TRUE(first.isScanEnabled().get());

    chat.setTurnActive(true);
    EXPECT_FALSE(first.isScanEnabled().get());
    // Another turn and another card identifier make this a second row and not an update of the
    // first.
    chat.deliver({ChatUIMessage::folderCardMessage(turnB(), folderCard("B1B2C3D4-E5F6-4789-8ABC-DEF012345678"))});
    chat.drain();
    const auto& second = dynamic_cast<const FolderCardViewModel&>(*chat.model->messages().get().front());
    // The card was made while a turn was active, so it has to start out disabled and not wait for
    // the next change.
    EXPECT_FALSE(second.isScanEnabled().get());

    chat.setTurnActive(false);
    EXPECT_TRUE(first.isScanEnabled().get());
    EXPECT_TRUE(second.isScanEnabled().get());
}

TEST(ChatViewModelWiring, TheReplyVoteGoesOnlyToTheTurnsReplyAndOnlyWithAHandler) {
    const auto reply = ChatUIMessage::ruvoReplyTextMessage(turnA(), finished("Done"), RuvoDomain::ReplyVote::up);
    const auto intro = ChatUIMessage::ruvoIntroTextMessage(turnA(), "Let me look");

    // Declared before the chat, whose callback holds a reference to it, so that it is destroyed
    // after the chat.
    std::vector<std::pair<TurnID, RuvoDomain::ReplyFeedback>> votes;
    ChatFixture chat({intro, reply}, [&](ChatViewModel::Callbacks& callbacks) {
        callbacks.onReplyFeedback = [&](const TurnID& turn, const RuvoDomain::ReplyFeedback& feedback) {
            votes.emplace_back(turn, feedback);
        };
    });
    chat.load();
    const auto& shownReply = dynamic_cast<const RuvoTextMessageViewModel&>(*chat.model->messages().get().front());
    const auto& shownIntro = dynamic_cast<const RuvoTextMessageViewModel&>(*chat.model->messages().get().back());
    ASSERT_TRUE(shownReply.feedback().get());
    EXPECT_EQ(shownReply.feedback().get()->vote(), RuvoDomain::ReplyVote::up);
    EXPECT_FALSE(shownIntro.feedback().get());
    shownReply.feedback().get()->voteDown();
    ASSERT_EQ(votes.size(), 1U);
    EXPECT_EQ(votes[0].first, turnA());
    EXPECT_EQ(votes[0].second, RuvoDomain::ReplyFeedback::down(std::nullopt));

    // Without a handler there is nowhere to send a vote, so even the turn's reply gets no feedback
    // model.
    ChatFixture silent({reply});
    silent.load();
    EXPECT_FALSE(
        dynamic_cast<const RuvoTextMessageViewModel&>(*silent.model->messages().get().front()).feedback().get());
}

TEST(ChatViewModelWiring, ViewModelsByContentsKind) {
    using Card = RuvoDomain::ConfirmationCard;
    ChatFixture chat(
        {user("u1", turnA()), text("t", turnA(), finished("x")),
         ChatUIMessage::toolProgressMessage(turnA(), ToolCallProgressContents({}, false, false)),
         ChatUIMessage::ruvoReplyAttachmentMessage(turnA(), fileURL("/tmp/out.txt")),
         ChatUIMessage::ruvoInstallAppCardMessage(turnA(), "mail"), cardMessage(turnA(), Card::State::pending()),
         ChatUIMessage::folderCardMessage(turnA(), folderCard()), ChatUIMessage::systemMemorySavedMessage(turnA())});
    chat.load();
    std::vector<std::string> kinds;
    for (const auto& model : chat.model->messages().get()) {
        const auto& value = *model;
        // typeid on a reference gives the dynamic type and matches it exactly, where a
        // dynamic_cast would also accept a subclass. An unlisted type becomes "other" and fails
        // the comparison.
        kinds.emplace_back(typeid(value) == typeid(UserMessageViewModel)             ? "user"
                           : typeid(value) == typeid(RuvoTextMessageViewModel)       ? "text"
                           : typeid(value) == typeid(ToolCallProgressViewModel)      ? "progress"
                           : typeid(value) == typeid(RuvoFileOutputMessageViewModel) ? "file"
                           : typeid(value) == typeid(RuvoInstallAppCardViewModel)    ? "install"
                           : typeid(value) == typeid(ConfirmationCardViewModel)      ? "card"
                           : typeid(value) == typeid(FolderCardViewModel)            ? "folder"
                           : typeid(value) == typeid(SystemMessageViewModel)         ? "system"
                                                                                     : "other");
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"card", "file", "folder", "install", "progress", "system", "text", "user"}));
}

TEST(ChatViewModelWiring, CardActionsForwardWhileTheChatLivesAndTheReviewOnlyWithAHandler) {
    using Card = RuvoDomain::ConfirmationCard;
    std::vector<std::string> calls;
    ChatFixture chat({cardMessage(turnA(), Card::State::pending())}, [&](ChatViewModel::Callbacks& callbacks) {
        callbacks.onConfirmationCardAnswer = [&](const ChatViewModel::CardID&, bool yes) {
            calls.push_back(yes ? "answer yes" : "answer no");
        };
        callbacks.onConfirmationCardToggle = [&](const ChatViewModel::CardID&, const std::string& node, bool on) {
            calls.push_back("toggle " + node + (on ? " on" : " off"));
        };
        callbacks.onConfirmationCardReview = [&](const ChatViewModel::CardID&, std::optional<Platform::Views::Rect>) {
            calls.push_back("review");
        };
        callbacks.onOptionsCardPick = [&](const std::string& title, auto) { calls.push_back("pick " + title); };
    });
    chat.load();
    // A shared pointer, not a reference: the card has to outlive the chat for the call after
    // release().
    const auto card = std::dynamic_pointer_cast<ConfirmationCardViewModel>(chat.model->messages().get().front());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->footer().get().canReview);
    const auto id = card->card()->identifier();
    card->onAnswer(id, true);
    card->onToggle(id, "n1", false);
    card->onReview(id, std::nullopt);
    card->onPick("Keep", std::nullopt);
    EXPECT_EQ(calls, (std::vector<std::string>{"answer yes", "toggle n1 off", "review", "pick Keep"}));

    chat.release();
    card->onAnswer(id, false);
    // Still 4: with the chat gone, the card's callback returns without reaching the handler.
    EXPECT_EQ(calls.size(), 4U);

    ChatFixture noReview({cardMessage(turnA(), Card::State::pending())});
    noReview.load();
    const auto plain = std::dynamic_pointer_cast<ConfirmationCardViewModel>(noReview.model->messages().get().front());
    // The callback itself stays empty without a handler, so a caller has to test it before
    // calling.
    EXPECT_FALSE(plain->onReview);
}

TEST(ChatViewModelWiring, InstallAndCloseOfTheInstallCard) {
    int installs = 0;
    ChatFixture chat({user("u1", turnA()), ChatUIMessage::ruvoInstallAppCardMessage(turnA(), "mail")},
                     [&](ChatViewModel::Callbacks& callbacks) {
                         callbacks.onGetRuvo = [&] {
                             ++installs;
                             return true;
                         };
                     });
    chat.load();
    const auto card = std::dynamic_pointer_cast<RuvoInstallAppCardViewModel>(chat.model->messages().get().front());
    ASSERT_TRUE(card);
    // Runs the install action as a task and returns its answer. -1 means no answer yet, 0 is false
    // and 1 is true, so the loop runs until the value is 0 or more; task.value() then waits for
    // the task itself to end.
    const auto runInstall = [&] {
        // The action runs off the main thread; the empty job wakes the loop once it has returned.
        auto answer = std::make_shared<std::atomic<int>>(-1);
        Platform::Concurrency::Task<void> task([install = card->onInstall, answer] {
            answer->store(install() ? 1 : 0);
            Platform::Concurrency::MainActor::enqueue([] {});
        });
        MainRunLoop::main().runUntil([&] { return answer->load() >= 0; });
        task.value();
        return answer->load() == 1;
    };
    EXPECT_TRUE(runInstall());
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(chat.tracker->installs, (std::vector<std::optional<std::string>>{"mail"}));

    const auto trigger = chat.model->scrollToBottomTrigger().get();
    // Closing takes the row out at once and the trigger keeps its value, unlike the removal by a
    // finished empty text, which scrolls.
    card->onClose();
    EXPECT_EQ(shownIDs(*chat.model), std::vector<std::string>{"u1"});
    EXPECT_EQ(chat.model->scrollToBottomTrigger().get(), trigger);

    const auto tracker = chat.tracker;
    chat.release();
    // The card outlives the chat here. Its action answers false, and neither the handler nor the
    // tracker hears of it.
    EXPECT_FALSE(runInstall());
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(tracker->installs.size(), 1U);
}

TEST(ChatViewModelWiring, ClearChatReportsAndCallsBackOnly) {
    int clears = 0;
    ChatFixture chat({user("u1", turnA())}, {}, [&] { ++clears; });
    chat.load();
    chat.model->clearChat();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(chat.tracker->clears, 1);
    // The row is still there: emptying the chat is left to whoever gets the callback.
    EXPECT_EQ(shownIDs(*chat.model), std::vector<std::string>{"u1"});
}

TEST(ChatViewModelDerived, HiddenIntroAndNeighbours) {
    using Card = RuvoDomain::ConfirmationCard;
    const auto intro = ChatUIMessage::ruvoIntroTextMessage(turnA(), "Looking");
    const auto cancelled = caseCardMessage(turnA(), Card::State::cancelled(), cardText);
    const auto pending = caseCardMessage(turnA(), Card::State::pending(), "B1B2C3D4-E5F6-4789-8ABC-DEF012345678");

    // With a cancelled case card and no other, both the card and the intro are hidden, leaving u1.
    // The map then stays empty, because a user message gets no entry in it.
    ChatFixture onlyHidden({user("u1", turnA()), intro, cancelled});
    onlyHidden.load();
    const auto hidden = onlyHidden.model->hiddenMessageIDs();
    EXPECT_EQ(hidden, (std::set<std::string>{intro.id(), cancelled.id()}));
    EXPECT_EQ(onlyHidden.model->newestVisibleMessageID(hidden), "u1");
    EXPECT_EQ(onlyHidden.model->followsNonUserMessage(hidden), (std::unordered_map<std::string, bool>{}));

    // A pending card beside the cancelled one keeps the intro visible. The cancelled card is
    // skipped when looking for neighbours: the intro follows u1 and gets false, the pending card
    // follows the intro and gets true.
    ChatFixture oneVisible({user("u1", turnA()), intro, cancelled, pending});
    oneVisible.load();
    const auto kept = oneVisible.model->hiddenMessageIDs();
    EXPECT_EQ(kept, std::set<std::string>{cancelled.id()});
    // Shown top to bottom: u1, intro, pending card.
    EXPECT_EQ(oneVisible.model->followsNonUserMessage(kept),
              (std::unordered_map<std::string, bool>{{intro.id(), false}, {pending.id(), true}}));
    EXPECT_EQ(oneVisible.model->newestVisibleMessageID(kept), pending.id());
}

TEST(ChatViewModelDerived, TheNewestTextReportsItsSizeChanges) {
    ChatFixture chat({text("old", turnA(), finished("One")), text("new", turnB(), finished("Two"))});
    chat.load();
    const auto trigger = chat.model->scrollToBottomTrigger().get();
    auto& older = dynamic_cast<RuvoTextMessageViewModel&>(*chat.model->messages().get().back());
    auto& newest = dynamic_cast<RuvoTextMessageViewModel&>(*chat.model->messages().get().front());
    // A size change in an older text must not scroll the chat; the same change in the newest one
    // raises the trigger by one.
    older.setIsCollapsed(false);
    EXPECT_EQ(chat.model->scrollToBottomTrigger().get(), trigger);
    newest.setIsCollapsed(false);
    EXPECT_EQ(chat.model->scrollToBottomTrigger().get(), trigger + 1);
}

} // namespace
} // namespace RuvoComponents
