#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace RuvoApplication {
class AssistantStore;
}

namespace RuvoModule {

/// The header's clear-chat state: which chat the store has selected and whether it may be cleared now. Main thread
/// only; made shared, since its observation holds it weakly.
class RuvoHeaderViewModel final : public std::enable_shared_from_this<RuvoHeaderViewModel> {
public:
    using ChatID = RuvoApplication::ChatID;
    using Clear = std::function<void(const ChatID&)>;

    /// Does not observe yet: `canClearChat` is true and no chat is active until `startObserving()` sees a state.
    RuvoHeaderViewModel(std::shared_ptr<RuvoApplication::AssistantStore> store, Clear clear);
    ~RuvoHeaderViewModel();
    RuvoHeaderViewModel(const RuvoHeaderViewModel&) = delete;
    RuvoHeaderViewModel& operator=(const RuvoHeaderViewModel&) = delete;

    /// Notifies only when the value changes.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& canClearChat() const { return canClearChat_; }
    [[nodiscard]] const std::optional<ChatID>& activeChatID() const { return activeChatID_; }

    /// Follows the store's states on the main thread until they end or this object goes.
    void startObserving();
    /// Clears the active chat when there is one and it may be cleared.
    void clearActiveChat();

    /// The header's rule: nothing selected cannot be cleared; a selected chat the state does not hold yet can; a
    /// held one can unless its current turn thinks, submits or runs a tool.
    [[nodiscard]] static bool canClear(const RuvoApplication::AssistantState& state);

private:
    void apply(const RuvoApplication::AssistantState& state);

    Platform::Concurrency::Observed<bool> canClearChat_{true};
    std::shared_ptr<RuvoApplication::AssistantStore> store_;
    Clear clear_;
    std::optional<ChatID> activeChatID_;
    std::optional<Platform::Concurrency::Task<void>> observationTask_;
};

} // namespace RuvoModule
