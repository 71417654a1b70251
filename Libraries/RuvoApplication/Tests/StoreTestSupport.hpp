#pragma once

#include "ApplicationTestSupport.hpp"

#include <RuvoApplication/Store/AssistantStoreFactory.hpp>
#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>
#include <RuvoApplication/Testing/RecordingChatApplicationService.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace RuvoApplication::Testing {

/// A real assistant store over the recording service. `start` builds it and waits until its start-up has created,
/// activated and started the chat `initial`.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { service->setCreatedChats({initial}); }

    /// Leaves no state on its way to the main thread, whose run loop the process destroys at exit.
    void TearDown() override {
        if (reader && store) {
            barrier();
            reader->stop();
        }
        Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    }

    void start(std::vector<std::shared_ptr<DXRedux::BaseMiddleware<AssistantState>>> additional = {}) {
        store = AssistantStoreFactory::make({service, std::move(additional), nullptr});
        reader.emplace(*store);
        reader->waitFor([&](const AssistantState& state) { return state.activeChatID() == initial; });
        service->waitForCalls(Operation::startChat, 1);
    }

    /// Dispatches a marker action and waits for its state, so that every action dispatched before has been
    /// handled.
    AssistantState barrier() {
        const std::string marker = "barrier " + std::to_string(++barriers_);
        store->dispatch(VoiceInputUpdateAction::setTranscription(marker));
        return reader->waitFor([&](const AssistantState& state) { return state.voiceInput.transcription == marker; });
    }

    /// Sends `event` through the service's stream and waits until the store has applied it to its chat.
    AssistantState deliver(const TurnEvent& event) {
        Chat expected = reader->with([&](const std::vector<AssistantState>& states) {
            const auto& before = states.back().chatStates;
            const auto found = before.find(event.chatID());
            return found != before.end() ? found->second : Chat(event.chatID());
        });
        expected.apply(event);
        service->emit(event);
        return reader->waitFor([&](const AssistantState& state) {
            const auto entry = state.chatStates.find(event.chatID());
            return entry != state.chatStates.end() && entry->second == expected;
        });
    }

    std::vector<RecordingChatApplicationService::Call> calls(Operation operation) const {
        return service->calls(operation);
    }

    std::shared_ptr<RecordingChatApplicationService> service = std::make_shared<RecordingChatApplicationService>();
    ChatID initial{RuvoDomain::UUID::random()};
    std::shared_ptr<AssistantStore> store;
    std::optional<StateReader> reader;

private:
    int barriers_ = 0;
};

} // namespace RuvoApplication::Testing
