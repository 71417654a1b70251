/*
 * Exercises the factory that supplies each chat's view model, state streams and callbacks, and
 * checks what arrives at the store, the feedback service and the host. A fixture connects the
 * factory to recording doubles. Tests publish assistant states through the recording store, then
 * run the main loop until the view model or stream has taken them in. Dispatched actions are read
 * back from the same recording object, while clicks, votes and opened settings are read from the
 * fixture's other members.
 */
#include "Support/RecordingAssistantStore.hpp"

#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>

#include <RuvoApplication/Cards/ConfirmationCardAction.hpp>
#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>
#include <RuvoApplication/Testing/RecordingChatApplicationService.hpp>

#include <RuvoComponents/Transcript/ChatTrackerType.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Links/Testing/RecordingWorkspace.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace {

using namespace RuvoModule;
using RuvoApplication::AssistantState;
using RuvoApplication::ChatID;
using RuvoApplication::SelectedDestination;
using RuvoApplication::UserInputFields;
using RuvoDomain::ChatRequestSource;
using RuvoDomain::UUID;
using RuvoModule::TestSupport::StoreFixture;

/// Records the clear-chat clicks it is told of.
class ClickTracker final : public RuvoComponents::ChatTrackerType {
public:
    void trackClearChatClicked(const ChatID& chat) override { clicks.push_back(chat); }
    void trackChatMessageCreated(const ChatID&, const RuvoComponents::ChatUIMessage&) override {}
    void trackSaveMemory(const ChatID&, const std::string&, const std::string&, const std::string&) override {}
    void trackInstallRuvoAppTapped(const ChatID&, const std::optional<std::string>&) override {}
    std::vector<ChatID> clicks;
};

// Members are initialized in declaration order, and the factory's initializer reads the store,
// feedback, tracker and workspace, so the factory has to stay last. Destruction runs in reverse:
// the factory goes first, then the released view models, and the stores after both. The factory's
// callback captures this, so a fixture must stay where it was built.
struct FactoryFixture {
    StoreFixture stores;
    // The lookup passed here finds nothing for any chat, and the clock stands still at Date(0), so
    // feedback does not depend on the time of the run.
    std::shared_ptr<RuvoApplication::ReplyFeedbackService> feedback =
        std::make_shared<RuvoApplication::ReplyFeedbackService>(
            std::make_shared<RuvoDomain::InMemoryAppStorage>(), [](const ChatID&) { return std::nullopt; }, nullptr,
            [] { return Platform::Foundation::Date(0); });
    std::shared_ptr<ClickTracker> tracker = std::make_shared<ClickTracker>();
    std::shared_ptr<Platform::Links::Testing::RecordingWorkspace> workspace =
        std::make_shared<Platform::Links::Testing::RecordingWorkspace>();
    int fullDiskAccessOpened = 0;
    /// View models a test lets go of, kept alive with the fixture.
    std::vector<std::shared_ptr<RuvoComponents::ChatViewModel>> released;
    std::unique_ptr<ChatViewModelFactory> factory = std::make_unique<ChatViewModelFactory>(
        stores.store, std::make_shared<RuvoApplication::Testing::RecordingChatApplicationService>(),
        [this] { ++fullDiskAccessOpened; }, [] { return true; },
        std::vector{AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat()}, feedback, tracker, workspace,
        std::make_shared<Platform::Concurrency::ManualClock>());
};

// Builds a state that holds and selects one chat. With thinking set, a user message opens a turn,
// so the chat counts as active; without it the chat is held but idle, and therefore clearable.
AssistantState holding(const ChatID& chat, bool thinking) {
    AssistantState state;
    state.selectedDestination = SelectedDestination::chat(chat);
    RuvoDomain::Chat held(chat);
    if (thinking) {
        // The event and the message inside it carry the same turn identifier, so the message
        // belongs to the turn it starts.
        const RuvoDomain::Phantom<RuvoDomain::TurnEvent, UUID> turn(UUID::random());
        held.apply(RuvoDomain::TurnEvent(
            turn, chat,
            RuvoDomain::TurnEvent::Kind::message(
                RuvoDomain::AnyChatMessage(RuvoDomain::ChatMessage<RuvoDomain::UserQuery>(
                    RuvoDomain::Phantom<RuvoDomain::AnyChatMessage, UUID>(UUID::random()), chat, turn,
                    RuvoDomain::UserQuery{"hi", {}, std::nullopt, ChatRequestSource::typed}))),
            Platform::Foundation::Date(0)));
    }
    state.chatStates.emplace(chat, held);
    return state;
}

/// Waits until the chat's view model has taken in a running and then an idle turn, so that the subscriptions of its
/// streams have delivered every state by the end of the test.
void settle(FactoryFixture& f, const ChatID& chat) {
    // Fetched before publishing, so the view model already exists when the states arrive.
    const auto viewModel = f.factory->viewModel(chat);
    f.stores.recording->publish(holding(chat, true));
    // Waiting here before publishing again ensures that the running turn was really seen, not just
    // the idle state that follows.
    StoreFixture::runUntil([&] { return viewModel->isTurnActive().get(); });
    f.stores.recording->publish(holding(chat, false));
    // Not being active is also what a chat that is not held reports. Only a held, idle chat is
    // clearable as well, so both conditions are awaited.
    StoreFixture::runUntil([&] { return viewModel->canClearChat() && !viewModel->isTurnActive().get(); });
}

TEST(ChatViewModelFactory, MakesOneViewModelPerChatAndKeepsIt) {
    FactoryFixture f;
    const ChatID a(UUID::random());
    const ChatID b(UUID::random());
    const auto first = f.factory->viewModel(a);
    // Compares pointers, so the second request must return the very same object and not an equal
    // one.
    EXPECT_EQ(f.factory->viewModel(a), first);
    EXPECT_NE(f.factory->viewModel(b), first);
    EXPECT_EQ(first->chatID(), a);
    settle(f, a);
    settle(f, b);
}

TEST(ChatViewModelFactory, ClearingAnUnseenChatMakesItsViewModelThenClears) {
    FactoryFixture f;
    const ChatID chat(UUID::random());
    // Neither a view model nor a state for this chat exists yet, but the click is still tracked
    // and one ClearChat action still dispatched.
    f.factory->clearChat(chat);
    EXPECT_EQ(f.tracker->clicks, std::vector<ChatID>{chat}) << "the click went through the view model";
    const auto clears = f.stores.recording->actions<RuvoApplication::ChatActions::ClearChat>();
    ASSERT_EQ(clears.size(), 1U);
    EXPECT_EQ(clears[0].chatID, chat);
    settle(f, chat);
}

TEST(ChatViewModelFactory, StreamsAnswerEachStateForTheChat) {
    FactoryFixture f;
    const ChatID chat(UUID::random());
    // Both streams are taken before anything is published, so their first elements describe a chat
    // the store does not hold.
    auto canClear = f.factory->canClearChat(chat);
    auto active = f.factory->isTurnActive(chat);
    // Read off the main thread, which hands the states over.
    std::mutex mutex;
    std::vector<std::pair<bool, bool>> read; // guarded by mutex
    Platform::Concurrency::Task<void> reader([&] {
        auto clearing = canClear.makeIterator();
        auto turning = active.makeIterator();
        for (int i = 0; i < 3; ++i) {
            // Takes one element from each stream per round, so a pair describes a single state as
            // long as both streams yield once per state. Three rounds cover the initial state and
            // the two published ones.
            const auto pair = std::pair(*clearing.next(), *turning.next());
            {
                // The lock ends with this block, before the main loop is woken, so the waiting
                // predicate can take the mutex at once.
                std::lock_guard lock(mutex);
                read.push_back(pair);
            }
            // Wakes the main loop to look again.
            Platform::Concurrency::MainActor::enqueue([] {});
        }
    });
    // The two states are published back to back without a wait, so the streams must deliver both
    // and not merely the latest.
    f.stores.recording->publish(holding(chat, true));
    f.stores.recording->publish(holding(chat, false));
    StoreFixture::runUntil([&] {
        std::lock_guard lock(mutex);
        return read.size() == 3;
    });
    // Waits for the reader to finish. After that nothing else touches the pairs or the streams
    // captured by reference, and the comparison below needs no lock.
    reader.value();
    // Not held at first: neither clearable nor active.
    EXPECT_EQ(read, (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}, {true, false}}));
}

TEST(ChatViewModelFactory, CallbacksReachTheStoreTheServiceAndTheHost) {
    FactoryFixture f;
    const ChatID chat(UUID::random());
    const auto callbacks = f.factory->callbacks(chat);
    const RuvoComponents::ChatViewModel::CardID card(UUID::random());
    callbacks.onConfirmationCardAnswer(card, true);
    callbacks.onConfirmationCardToggle(card, "row", false);
    callbacks.onConfirmationCardReview(card, Platform::Views::Rect(10, 20, 300, 400));
    // The surrounding white space is deliberate: the submitted text is expected as "Scan
    // Downloads", without the leading space and the line break.
    callbacks.onFolderCardScan(std::nullopt, " Scan Downloads\n");
    callbacks.onFolderCardDescribe("Desktop");
    callbacks.onOptionsCardPick("Start", RuvoDomain::ConfirmationCard::Row::Action::start);
    callbacks.onAllowFullDiskAccess();
    EXPECT_TRUE(callbacks.onGetRuvo());
    const RuvoApplication::TurnID turn(UUID::random());
    callbacks.onReplyFeedback(turn, RuvoDomain::ReplyFeedback::up());
    // The temporary directory is used because the standard library reports an error unless that
    // path is an existing directory.
    const auto folder = std::filesystem::temp_directory_path();
    callbacks.onFolderCardShowInFinder(Platform::Foundation::URL::fileURL(folder, true));

    const auto& recording = *f.stores.recording;
    using namespace RuvoApplication::ConfirmationCardAction;
    ASSERT_EQ(recording.actions<Answer>().size(), 1U);
    EXPECT_TRUE(recording.actions<Answer>()[0].confirmed);
    ASSERT_EQ(recording.actions<Toggle>().size(), 1U);
    EXPECT_EQ(recording.actions<Toggle>()[0].nodeID, "row");
    ASSERT_EQ(recording.actions<Review>().size(), 1U);
    // The view rectangle must arrive in the service's own type with its values in the same order:
    // 10, 20, 300, 400.
    EXPECT_EQ(recording.actions<Review>()[0].cardFrame,
              (RuvoApplication::ConfirmationCardService::Rect{10, 20, 300, 400}));
    const auto submitted = recording.actions<RuvoApplication::UserInputAction::SubmitQuery>();
    // Scan, describe and the option pick submit one query each, in call order, so indexes 0, 1 and
    // 2 below match those three calls.
    ASSERT_EQ(submitted.size(), 3U);
    for (const auto& query : submitted) {
        EXPECT_EQ(query.chatID, chat);
    }
    EXPECT_EQ(submitted[0].input, (UserInputFields{"Scan Downloads", {}, std::nullopt, ChatRequestSource::folderCard}));
    EXPECT_EQ(submitted[1].input.workflow, "understand-a-folder");
    // Picking the start row sends its title as the text and adds the guided-cleanup workflow,
    // whereas the plain scan above names no workflow.
    EXPECT_EQ(submitted[2].input, (UserInputFields{"Start", {}, "guided-cleanup", ChatRequestSource::optionsCard}));
    EXPECT_EQ(f.fullDiskAccessOpened, 1);
    // The lookup with at throws if no vote was stored under this turn, so a missing vote fails the
    // test too.
    EXPECT_EQ(f.feedback->votes(chat).at(turn), RuvoDomain::ReplyVote::up);
    ASSERT_EQ(f.workspace->selectedFiles().size(), 1U);
}

// Callbacks and view models may live longer than the factory and the store. Calls made after that
// must return normally and leave the action count unchanged.
TEST(ChatViewModelFactory, CallbacksOutlivingTheStoreDispatchNothing) {
    FactoryFixture f;
    const ChatID chat(UUID::random());
    const auto callbacks = f.factory->callbacks(chat);
    const auto viewModel = f.factory->viewModel(chat);
    f.released.push_back(viewModel);
    settle(f, chat);
    // Taken after settling, so actions dispatched while the store was alive are part of the
    // baseline.
    const auto settled = f.stores.recording->actionCount();
    f.factory.reset();
    // The recording object is a separate member of the fixture and can still be read once the
    // store is released.
    f.stores.store.reset();
    const RuvoComponents::ChatViewModel::CardID card(UUID::random());
    callbacks.onConfirmationCardAnswer(card, false);
    callbacks.onFolderCardScan("trash_bins", std::nullopt);
    callbacks.onOptionsCardPick("End", RuvoDomain::ConfirmationCard::Row::Action::end);
    // The view model kept in the released list must tolerate the missing store just as the
    // callbacks do.
    viewModel->clearChat();
    EXPECT_EQ(f.stores.recording->actionCount(), settled);
    callbacks.onAllowFullDiskAccess();
    EXPECT_EQ(f.fullDiskAccessOpened, 1) << "host actions need no store";
}

} // namespace
