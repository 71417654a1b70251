#include "../../Tests/Support/RecordingAssistantStore.hpp"
#include <RuvoModule/Widgets/Tests/ChatScreenTestSupport.hpp>

#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>
#include <RuvoModule/ChatScreen/Widgets/DynamicSceneStrategyBuilder.hpp>

#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Testing/RecordingChatApplicationService.hpp>

#include <RuvoComponents/Testing/ChatTrackerTypeMock.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Links/Testing/RecordingWorkspace.hpp>

#include <gtest/gtest.h>

namespace {

using namespace RuvoModule;
using RuvoApplication::ChatID;
using RuvoDomain::UUID;

/// The store, the factory and the coordinator of one chat window.
struct Window {
    TestSupport::StoreFixture stores;
    std::shared_ptr<ChatViewModelFactory> factory = TestSupport::makeViewModelFactory(stores.store);
    std::shared_ptr<DynamicSceneCoordinator> coordinator = DynamicSceneCoordinator::make(
        stores.store, std::make_shared<DynamicSceneStrategyBuilder>(stores.store, factory));
};

TEST(DynamicSceneStrategyBuilder, ShowsNothingForTheEmptySceneAndTheClassicTranscriptForAChat) {
    Window window;
    const ChatID chat(UUID::random());

    const auto empty = window.coordinator->content(DynamicScene::empty());
    ASSERT_TRUE(empty);
    EXPECT_EQ(dynamic_cast<RuvoComponents::ChatView*>(empty.get()), nullptr);
    EXPECT_TRUE(empty->children().isEmpty());

    const auto content = window.coordinator->content(DynamicScene::chat(chat));
    auto* transcript = dynamic_cast<RuvoComponents::ChatView*>(content.get());
    ASSERT_NE(transcript, nullptr);
    EXPECT_EQ(transcript->viewModel(), window.factory->viewModel(chat)) << "the factory's view model of the chat";
    EXPECT_EQ(RuvoDesignKit::windowForm(*transcript), RuvoDesignKit::WindowForm::classic(false));
    // Shown again later, the chat's strategy makes a new view over the same view model.
    const auto again = window.coordinator->content(DynamicScene::chat(chat));
    EXPECT_EQ(dynamic_cast<RuvoComponents::ChatView*>(again.get())->viewModel(), transcript->viewModel());
}

} // namespace
