/*
 * Drives the chat screen's gestures, header model and scene coordinator through a recording store.
 * Small builders turn a chat id and a turn stage into an AssistantState, which a test either hands
 * straight to a projection or publishes through the fixture's recording. A published state reaches
 * its observer later, so those tests wait with runUntil before they compare. In the other
 * direction, gestures are called directly and the actions they dispatch are read back from the
 * recording. Where notifications matter, a ChangeCounter catches a needless one as well as a
 * missing one.
 */
#include "Support/RecordingAssistantStore.hpp"

#include <RuvoModule/ChatScreen/ChatGestures.hpp>
#include <RuvoModule/ChatScreen/DynamicSceneCoordinator.hpp>
#include <RuvoModule/ChatScreen/RuvoChatAvailability.hpp>
#include <RuvoModule/ChatScreen/RuvoHeaderViewModel.hpp>
#include <RuvoModule/Tips/CleanupCaseTips.hpp>

#include <RuvoApplication/Cards/ConfirmationCardAction.hpp>
#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>

#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>
#include <RuvoDomain/Tests/ChatTestSupport.hpp>
#include <RuvoDomain/Turn/ToolCallExecutionState.hpp>

#include <Platform/Links/Testing/RecordingWorkspace.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace RuvoModule;
using RuvoApplication::AssistantState;
using RuvoApplication::ChatID;
using RuvoApplication::SelectedDestination;
using RuvoApplication::UserInputFields;
using RuvoDomain::Chat;
using RuvoDomain::ChatRequestSource;
using RuvoDomain::TurnEvent;
using RuvoDomain::UUID;
using RuvoDomain::Testing::ChatScript;
using RuvoModule::TestSupport::ChangeCounter;
using RuvoModule::TestSupport::StoreFixture;
using Action = ChatGestures::RowAction;

ChatID newChat() {
    return ChatID(UUID::random());
}

/// The chat after the script's events, each of one turn.
enum class TurnStage { none, noPhase, thinking, executingTool, submitting, completed };

// Builds the chat from scratch for the one stage asked for; the stages do not build on each other.
// Thinking, for instance, is reached by a user message alone, without a turnStarted before it. All
// events share one random turn id, so completed ends the same turn that its user message opened.
Chat chatAt(const ChatID& id, TurnStage stage) {
    const ChatScript script(id);
    const ChatScript::TurnID turn(UUID::random());
    Chat chat(id);
    switch (stage) {
    case TurnStage::none:
        break;
    case TurnStage::noPhase:
        chat.apply(script.event(turn, TurnEvent::Kind::turnStarted()));
        break;
    case TurnStage::thinking:
        chat.apply(script.user(turn, "hi"));
        break;
    case TurnStage::executingTool:
        chat.apply(script.progress(turn, "c", RuvoDomain::ToolCallExecutionState::executing()));
        break;
    // A finished tool call with nothing after it leaves the turn running: the flags test expects
    // this stage to be active and not clearable, although the call itself succeeded.
    case TurnStage::submitting:
        chat.apply(script.finished(turn, "c", RuvoDomain::ToolCallResult::ExecutionStatus::success));
        break;
    case TurnStage::completed:
        chat.apply(script.user(turn, "hi"));
        chat.apply(script.event(turn, TurnEvent::Kind::turnCompleted()));
        break;
    }
    return chat;
}

// Selects the chat, and puts it into chatStates only when a stage is given. Leaving out the stage
// and passing TurnStage::none are therefore different: the first selects a chat the state does not
// hold, the second one that is held but has no turn yet. The header and scene tests depend on that
// difference.
AssistantState selecting(const ChatID& id, std::optional<TurnStage> held = std::nullopt) {
    AssistantState state;
    state.selectedDestination = SelectedDestination::chat(id);
    if (held) {
        state.chatStates.emplace(id, chatAt(id, *held));
    }
    return state;
}

// A default state stands for the new-chat screen: it holds no chats, and the header model reports
// no active chat for it.
AssistantState newChatScreen() {
    return AssistantState{};
}

// MARK: the can-clear and turn-active projections of the transcript

TEST(ChatStateFlags, FollowTheChatsCurrentTurn) {
    const ChatID chat = newChat();
    struct Case {
        const char* name;
        AssistantState state;
        bool canClear;
        bool turnActive;
    };
    // The other chat is held without a turn, so it would itself be clearable. The expected false
    // shows that the lookup goes by the id passed in and not by whichever chat is there.
    AssistantState otherChatOnly = selecting(newChat(), TurnStage::none);
    const Case cases[] = {
        {"no chats", newChatScreen(), false, false},
        {"another chat only", otherChatOnly, false, false},
        {"no turn", selecting(chat, TurnStage::none), true, false},
        {"turn without phase", selecting(chat, TurnStage::noPhase), true, false},
        {"completed", selecting(chat, TurnStage::completed), true, false},
        {"thinking", selecting(chat, TurnStage::thinking), false, true},
        {"submitting", selecting(chat, TurnStage::submitting), false, true},
        {"running a tool", selecting(chat, TurnStage::executingTool), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chatCanBeCleared(c.state, chat), c.canClear);
        EXPECT_EQ(chatTurnIsActive(c.state, chat), c.turnActive);
    }
}

// MARK: the gestures of a transcript

class ChatGesturesTest : public ::testing::Test {
protected:
    // The order of these members matters, as they are initialised from top to bottom: feedback
    // needs storage, and gestures needs the store, the chat and feedback.
    StoreFixture fixture;
    ChatID chat = newChat();
    std::shared_ptr<RuvoDomain::InMemoryAppStorage> storage = std::make_shared<RuvoDomain::InMemoryAppStorage>();
    // A fixed clock returning Date(0) keeps the service independent of the time at which the test
    // runs.
    std::shared_ptr<RuvoApplication::ReplyFeedbackService> feedback =
        std::make_shared<RuvoApplication::ReplyFeedbackService>(
            storage, [](const ChatID&) { return std::nullopt; }, nullptr, [] { return Platform::Foundation::Date(0); });
    ChatGestures gestures{fixture.store, chat, feedback};

    // Returns a fresh list of the queries recorded so far. The recording is not emptied between
    // calls, so tests with several steps compare sizes or look at the last entry.
    std::vector<RuvoApplication::UserInputAction::SubmitQuery> submitted() const {
        return fixture.recording->actions<RuvoApplication::UserInputAction::SubmitQuery>();
    }
};

// Fires the gestures in a row and then reads the recording by action type. The order between
// different types is not checked, but the two reviews must keep theirs.
TEST_F(ChatGesturesTest, EachGestureDispatchesItsActionForTheChat) {
    using namespace RuvoApplication::ConfirmationCardAction;
    const ChatGestures::CardID card(UUID::random());
    gestures.clearChat();
    gestures.answerCard(card, false);
    gestures.toggleCard(card, "node-7", true);
    gestures.reviewCard(card, RuvoApplication::ConfirmationCardService::Rect{1, 2, 30, 40});
    // A review without a frame is still dispatched and carries the missing frame on, so the
    // receiver has to cope with nullopt.
    gestures.reviewCard(card, std::nullopt);
    gestures.describeFolder("  Downloads \n");

    const auto& recording = *fixture.recording;
    ASSERT_EQ(recording.actions<RuvoApplication::ChatActions::ClearChat>().size(), 1U);
    EXPECT_EQ(recording.actions<RuvoApplication::ChatActions::ClearChat>()[0].chatID, chat);
    ASSERT_EQ(recording.actions<Answer>().size(), 1U);
    EXPECT_EQ(recording.actions<Answer>()[0].cardID, card);
    EXPECT_FALSE(recording.actions<Answer>()[0].confirmed);
    ASSERT_EQ(recording.actions<Toggle>().size(), 1U);
    EXPECT_EQ(recording.actions<Toggle>()[0].nodeID, "node-7");
    EXPECT_TRUE(recording.actions<Toggle>()[0].isOn);
    const auto reviews = recording.actions<Review>();
    ASSERT_EQ(reviews.size(), 2U);
    EXPECT_EQ(reviews[0].cardFrame, (RuvoApplication::ConfirmationCardService::Rect{1, 2, 30, 40}));
    EXPECT_EQ(reviews[1].cardFrame, std::nullopt);
    // Described text goes as it is.
    ASSERT_EQ(submitted().size(), 1U);
    EXPECT_EQ(submitted()[0].chatID, chat);
    EXPECT_EQ(submitted()[0].input,
              (UserInputFields{"  Downloads \n", {}, "understand-a-folder", ChatRequestSource::folderCard}));
}

// The request wins if anything is left after trimming; otherwise the case's own text is used, and
// if there is none, nothing is submitted. So " \t Empty the bins\n " becomes "Empty the bins",
// while " \n " with trash_bins falls back to the tip's request. A request needs no case, and an
// unknown case id is ignored quietly.
TEST_F(ChatGesturesTest, FolderCardScanSubmitsTheTrimmedRequestElseTheCasesText) {
    // The expected text is read from the tips themselves, so rewording the tip does not break this
    // test.
    const auto trash = CleanupCaseTips::tip(AgentAbilitiesCore::CleanupCase::ID::trashBins)->request;
    struct Case {
        const char* name;
        std::optional<std::string> caseID;
        std::optional<std::string> request;
        std::optional<std::string> submits;
    };
    const Case cases[] = {
        {"request trimmed", "trash_bins", " \t Empty the bins\n ", "Empty the bins"},
        {"blank request takes the case's text", "trash_bins", " \n ", trash},
        {"no request takes the case's text", "trash_bins", std::nullopt, trash},
        {"the uninstaller has no text", "uninstaller", std::nullopt, std::nullopt},
        {"unknown case", "not_a_case", "   ", std::nullopt},
        {"nothing at all", std::nullopt, std::nullopt, std::nullopt},
        {"request without a case", std::nullopt, "Look here", "Look here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases stay in the recording, so a submission shows as growth by exactly one and
        // a silent case as an unchanged size.
        const auto before = submitted().size();
        gestures.scanFromFolderCard(c.caseID, c.request);
        const auto after = submitted();
        if (!c.submits) {
            EXPECT_EQ(after.size(), before);
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        // The workflow is nullopt here, unlike in describeFolder, which shares the folderCard
        // source but names a workflow.
        EXPECT_EQ(after.back().input, (UserInputFields{*c.submits, {}, std::nullopt, ChatRequestSource::folderCard}));
    }
}

// The picked text is submitted whatever the action is, even with none. The action decides just the
// workflow: start and continue_ attach "guided-cleanup", while end, scan and a missing action
// leave it empty.
TEST_F(ChatGesturesTest, OptionsPickRunsTheGuidedCleanupOnlyToStartOrContinue) {
    struct Case {
        std::optional<Action> action;
        std::optional<std::string> workflow;
    };
    const Case cases[] = {{Action::end, std::nullopt},
                          {Action::scan, std::nullopt},
                          {std::nullopt, std::nullopt},
                          {Action::start, "guided-cleanup"},
                          {Action::continue_, "guided-cleanup"}};
    for (const auto& c : cases) {
        gestures.pickOption("Go on", c.action);
        ASSERT_FALSE(submitted().empty());
        EXPECT_EQ(submitted().back().input, (UserInputFields{"Go on", {}, c.workflow, ChatRequestSource::optionsCard}));
    }
}

// The gestures must not keep the store alive: once the fixture lets go of it, dispatching does
// nothing instead of failing. Votes take another path, through the feedback service that the
// gestures share with the fixture, so they do not depend on the store.
TEST_F(ChatGesturesTest, AReleasedStoreMakesEveryDispatchANoOpButVotesStillCount) {
    const ChatGestures::CardID card(UUID::random());
    fixture.store.reset();
    gestures.clearChat();
    gestures.answerCard(card, true);
    gestures.toggleCard(card, "n", false);
    gestures.reviewCard(card, std::nullopt);
    gestures.scanFromFolderCard("trash_bins", "Clean");
    gestures.describeFolder("Desktop");
    gestures.pickOption("Go", Action::start);
    // The recording is a separate object from the store and can still be read after the reset.
    EXPECT_EQ(fixture.recording->actionCount(), 0U);

    const RuvoApplication::TurnID turn(UUID::random());
    gestures.rateReply(turn, RuvoDomain::ReplyFeedback::up());
    const auto votes = feedback->votes(chat);
    ASSERT_EQ(votes.size(), 1U);
    EXPECT_EQ(votes.at(turn), RuvoDomain::ReplyVote::up);
}

// MARK: showing an item in the file viewer

TEST(ShowInFileViewer, OpensPlainFoldersAndRevealsEverythingElse) {
    namespace fs = std::filesystem;
    // The random part of the name keeps runs that share the temporary directory apart.
    const fs::path root = fs::temp_directory_path() / ("ruvo-finder-" + UUID::random().uuidString());
    fs::create_directories(root / "Photos");
    fs::create_directories(root / "Tool.app" / "Contents");
    // This folder is as empty as Photos and differs from it in name alone, so the name must be
    // enough to have it treated as an item.
    fs::create_directories(root / "Helper.bundle");
    // The link's target is a plain folder that would be opened. Expecting a reveal means that the
    // link itself is judged, not what it points to.
    fs::create_symlink(root / "Photos", root / "Shortcut");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // cases run.
    std::ofstream(root / "notes.txt") << "x";

    struct Case {
        const char* name;
        fs::path path;
        bool opensItself;
    };
    const Case cases[] = {
        {"plain folder", root / "Photos", true},
        {"application bundle", root / "Tool.app", false},
        {"bundle folder", root / "Helper.bundle", false},
        {"link to a folder", root / "Shortcut", false},
        {"file", root / "notes.txt", false},
        {"deleted item", root / "gone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new workspace for each case keeps the records apart, so the untouched list can be
        // expected to be empty.
        Platform::Links::Testing::RecordingWorkspace workspace;
        const auto url = Platform::Foundation::URL::fileURL(c.path);
        showInFileViewer(workspace, url);
        if (c.opensItself) {
            ASSERT_EQ(workspace.selectedFiles().size(), 1U);
            // Opening a folder is recorded as no selected file together with the folder's own
            // path.
            EXPECT_EQ(workspace.selectedFiles()[0],
                      (std::pair<std::optional<std::string>, std::string>{std::nullopt, url.path()}));
            EXPECT_TRUE(workspace.revealedSelections().empty());
        } else {
            EXPECT_TRUE(workspace.selectedFiles().empty());
            EXPECT_EQ(workspace.revealedSelections(), (std::vector<std::vector<Platform::Foundation::URL>>{{url}}));
        }
    }
    fs::remove_all(root);
}

// MARK: the reply-feedback switch

TEST(RuvoChatAvailability, RefreshNotifiesOnlyWhenTheSettingChanged) {
    bool setting = true;
    RuvoChatAvailability availability([&] { return setting; });
    EXPECT_TRUE(availability.showsReplyFeedback().get());
    ChangeCounter changes([&] { (void)availability.showsReplyFeedback().get(); });
    availability.refresh();
    EXPECT_EQ(changes.count(), 0);
    setting = false;
    availability.refresh();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(availability.showsReplyFeedback().get());
}

// MARK: the header's clear-chat state

TEST(RuvoHeaderViewModel, FollowsTheSelectedChatAndClearsOnlyAClearableOne) {
    StoreFixture fixture;
    std::vector<ChatID> cleared;
    auto model = std::make_shared<RuvoHeaderViewModel>(fixture.store, [&](const ChatID& c) { cleared.push_back(c); });
    // Before observing starts the answer is already true, yet clearing does nothing. The callback
    // therefore needs an active chat as well as a true answer.
    EXPECT_TRUE(model->canClearChat().get());
    model->clearActiveChat();
    EXPECT_TRUE(cleared.empty()) << "no chat is active before the first state";

    ChangeCounter changes([&] { (void)model->canClearChat().get(); });
    model->startObserving();
    struct Case {
        const char* name;
        std::optional<TurnStage> stage; // none: a chat the state does not hold
        bool isNewChat;
        bool canClear;
    };
    const Case cases[] = {
        {"new chat", std::nullopt, true, false},
        {"chat not held", std::nullopt, false, true},
        {"no turn", TurnStage::none, false, true},
        {"turn without phase", TurnStage::noPhase, false, true},
        {"thinking", TurnStage::thinking, false, false},
        {"submitting", TurnStage::submitting, false, false},
        {"running a tool", TurnStage::executingTool, false, false},
        {"completed", TurnStage::completed, false, true},
        {"new chat again", std::nullopt, true, false},
    };
    // Counts the expected flips of the answer, starting from the initial true. The first new chat
    // flips it to false and the chat published after it back to true, which makes 2. Thinking
    // makes 3, the next two cases change nothing, completed makes 4, and the last new chat with
    // its follower makes 6.
    int transitions = 0;
    bool previous = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChatID chat = newChat();
        const std::optional<ChatID> active = c.isNewChat ? std::nullopt : std::optional(chat);
        // A chat between two new-chat screens tells the second one's state from the first.
        fixture.recording->publish(c.isNewChat ? newChatScreen() : selecting(chat, c.stage));
        // Waits for both values, since the id alone would not do: for the first new chat it is
        // nullopt before the state arrives and after it.
        StoreFixture::runUntil(
            [&] { return model->activeChatID() == active && model->canClearChat().get() == c.canClear; });
        transitions += c.canClear != previous ? 1 : 0;
        previous = c.canClear;
        const auto before = cleared.size();
        model->clearActiveChat();
        EXPECT_EQ(cleared.size(), before + (c.canClear ? 1 : 0));
        if (c.canClear) {
            EXPECT_EQ(cleared.back(), chat);
        }
        if (c.isNewChat) {
            fixture.recording->publish(selecting(newChat()));
            StoreFixture::runUntil([&] { return model->activeChatID().has_value(); });
            // The follower is selected but not held, so the answer goes back to true. That is a
            // flip just when the case before it ended on false.
            transitions += previous ? 0 : 1;
            previous = true;
        }
    }
    EXPECT_EQ(changes.count(), transitions) << "equal answers notify nobody";
}

// Waiting for the chat to become active proves that the observation is running before the last
// owner lets go. The weak pointer then shows whether anything else still owns the model.
TEST(RuvoHeaderViewModel, ItsObservationEndsWithIt) {
    StoreFixture fixture;
    auto model = std::make_shared<RuvoHeaderViewModel>(fixture.store, [](const ChatID&) {});
    model->startObserving();
    const ChatID chat = newChat();
    fixture.recording->publish(selecting(chat, TurnStage::none));
    StoreFixture::runUntil([&] { return model->activeChatID() == chat; });
    std::weak_ptr<RuvoHeaderViewModel> weak = model;
    model.reset();
    EXPECT_TRUE(weak.expired()) << "the observation does not keep the model";
}

// MARK: the dynamic scene

/// Strategies whose view models count the builds and whose content names the scene and the view model.
class CountingBuilder final : public DynamicSceneStrategyBuilding<std::string> {
public:
    // The scene is recorded before the strategy is made, so the view model's number is the build
    // count starting at 1. The content is that number as text, which tells a reused strategy ("1"
    // again) from a rebuilt one (a higher number).
    std::shared_ptr<DynamicSceneStrategyProtocol<std::string>> build(const DynamicScene& scene) override {
        built.push_back(scene);
        return std::make_shared<DynamicSceneStrategy<int, std::string>>(
            scene, static_cast<int>(built.size()),
            [](const int& number, std::weak_ptr<RuvoDesignKit::DynamicSceneLayoutProxyType> proxy) {
                proxy.lock()->reportContentLayout({1, 2, 3});
                return std::to_string(number);
            });
    }
    std::vector<DynamicScene> built;
};

using Coordinator = BasicDynamicSceneCoordinator<std::string>;

// The scene is a chat's only while that chat is both selected and held. Selecting b before the
// state holds it gives the empty scene, and b's scene follows once its entry arrives.
TEST(DynamicSceneCoordinator, FollowsTheSelectedChatOnceTheStateHoldsIt) {
    StoreFixture fixture;
    const ChatID a = newChat();
    const ChatID b = newChat();
    fixture.recording->publish(selecting(a, TurnStage::none));
    const auto coordinator = Coordinator::make(fixture.store, std::make_shared<CountingBuilder>());
    EXPECT_EQ(coordinator->dynamicScene().get(), DynamicScene::empty()) << "before the first state";
    ChangeCounter changes([&] { (void)coordinator->dynamicScene().get(); });

    const auto expect = [&](const DynamicScene& scene) {
        StoreFixture::runUntil([&] { return coordinator->dynamicScene().get() == scene; });
    };
    expect(DynamicScene::chat(a));
    fixture.recording->publish(selecting(b));
    expect(DynamicScene::empty());
    fixture.recording->publish(selecting(b, TurnStage::thinking));
    expect(DynamicScene::chat(b));
    fixture.recording->publish(newChatScreen());
    expect(DynamicScene::empty());
    // Derives the empty scene again: no assignment at all.
    fixture.recording->publish(selecting(newChat()));
    fixture.recording->publish(selecting(a, TurnStage::completed));
    expect(DynamicScene::chat(a));
    // The five changes are: empty to a, a to empty, empty to b, b to empty, and empty to a.
    EXPECT_EQ(changes.count(), 5);
}

// Chat strategies stay cached, so returning to a or b gives the old number. An empty strategy
// lives only as long as it is displayed: asking twice in a row gives "3" both times, but after a
// visit to b the next one is "4".
TEST(DynamicSceneCoordinator, KeepsEveryChatsStrategyAndNoEmptyOne) {
    StoreFixture fixture;
    const auto builder = std::make_shared<CountingBuilder>();
    const ChatID held = newChat();
    fixture.recording->publish(selecting(held, TurnStage::none));
    const auto coordinator = Coordinator::make(fixture.store, builder);
    // Lets the first state arrive before any content is asked for, so that it does not come in
    // between the calls below.
    StoreFixture::runUntil([&] { return coordinator->dynamicScene().get() == DynamicScene::chat(held); });
    const auto a = DynamicScene::chat(newChat());
    const auto b = DynamicScene::chat(newChat());
    const auto empty = DynamicScene::empty();

    EXPECT_EQ(coordinator->content(a), "1");
    EXPECT_EQ(coordinator->content(b), "2");
    EXPECT_EQ(coordinator->content(a), "1") << "A's strategy and view model again";
    EXPECT_EQ(coordinator->cachedSceneStrategies().size(), 2U);
    EXPECT_EQ(coordinator->displayedSceneStrategy()->scene(), a);
    EXPECT_EQ(coordinator->displayedSceneStrategy()->layoutDelegate().get(), coordinator.get());

    EXPECT_EQ(coordinator->content(empty), "3");
    EXPECT_EQ(coordinator->content(empty), "3") << "the displayed empty strategy";
    EXPECT_EQ(coordinator->content(b), "2");
    EXPECT_EQ(coordinator->content(empty), "4") << "a new empty strategy after a chat";
    EXPECT_EQ(coordinator->cachedSceneStrategies().size(), 2U);
    // The held chat is missing from this list although its scene was current, so following the
    // scene builds nothing; strategies are built when content is asked for.
    EXPECT_EQ(builder->built, (std::vector<DynamicScene>{a, b, empty, empty}));
}

} // namespace
