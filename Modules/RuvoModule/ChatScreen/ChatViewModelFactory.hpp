#pragma once

#include <RuvoModule/ChatScreen/ChatGestures.hpp>

#include <RuvoComponents/Transcript/ChatViewModel.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/Duration.hpp>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform::Concurrency {
class Clock;
}

namespace RuvoComponents {
class ChatTrackerType;
}

namespace RuvoModule {

/// One transcript view model per chat, made on first request and kept until the chat is forgotten (once it is
/// deleted), with its gestures wired to the store, the reply-feedback service, the host's two actions and the file
/// viewer. Main thread only.
class ChatViewModelFactory {
public:
    using ChatID = RuvoApplication::ChatID;

    /// `openFullDiskAccessSettings` and `getRuvo` are the host's actions; `clock` paces every view model (the
    /// continuous clock in programs).
    ChatViewModelFactory(std::shared_ptr<RuvoApplication::AssistantStore> store,
                         std::shared_ptr<RuvoApplication::ChatApplicationServiceType> chatApplicationService,
                         std::function<void()> openFullDiskAccessSettings, std::function<bool()> getRuvo,
                         std::vector<AgentAbilitiesCore::CapabilityCatalog> servedCatalogs,
                         std::shared_ptr<RuvoApplication::ReplyFeedbackService> replyFeedback,
                         std::shared_ptr<RuvoComponents::ChatTrackerType> tracker,
                         std::shared_ptr<Platform::Links::Workspace> workspace,
                         std::shared_ptr<const Platform::Concurrency::Clock> clock);

    /// The chat's view model; the same object on every call until the chat is forgotten.
    [[nodiscard]] std::shared_ptr<RuvoComponents::ChatViewModel> viewModel(const ChatID& chat);
    /// Reports the click and clears the chat through its view model, making that first when needed.
    void clearChat(const ChatID& chat);
    /// Lets the chat's view model go: with its last holder, its follow-up of the store and of the chat ends.
    void forget(const ChatID& chat) { viewModels_.erase(chat); }

    /// What the chat's view model is given for its cards and replies; every dispatching one holds the store weakly.
    [[nodiscard]] RuvoComponents::ChatViewModel::Callbacks callbacks(const ChatID& chat) const;
    /// The view model's can-clear and turn-active streams: one value per state of the store.
    [[nodiscard]] Platform::Concurrency::AsyncStream<bool> canClearChat(const ChatID& chat) const;
    [[nodiscard]] Platform::Concurrency::AsyncStream<bool> isTurnActive(const ChatID& chat) const;

    /// The typing indicator waits this long into a turn.
    static constexpr Platform::Concurrency::Duration typingIndicatorDelay =
        Platform::Concurrency::Duration::milliseconds(300);

private:
    [[nodiscard]] std::shared_ptr<RuvoComponents::ChatViewModel> make(const ChatID& chat) const;

    std::shared_ptr<RuvoApplication::AssistantStore> store_;
    std::shared_ptr<RuvoApplication::ChatApplicationServiceType> chatApplicationService_;
    std::function<void()> openFullDiskAccessSettings_;
    std::function<bool()> getRuvo_;
    std::vector<AgentAbilitiesCore::CapabilityCatalog> servedCatalogs_;
    std::shared_ptr<RuvoApplication::ReplyFeedbackService> replyFeedback_;
    std::shared_ptr<RuvoComponents::ChatTrackerType> tracker_;
    std::shared_ptr<Platform::Links::Workspace> workspace_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    std::unordered_map<ChatID, std::shared_ptr<RuvoComponents::ChatViewModel>> viewModels_;
};

} // namespace RuvoModule
