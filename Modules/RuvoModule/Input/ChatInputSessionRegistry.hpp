#pragma once

#include <RuvoModule/Input/DynamicInputViewModel.hpp>

#include <memory>
#include <unordered_map>

namespace RuvoModule {

/// One input session per chat, made on first request and kept until the chat is forgotten (once it is deleted), so
/// each chat keeps its own unsent text, suggestion and sending window across chat switches. Main thread only.
class ChatInputSessionRegistry final {
public:
    using ChatID = DynamicInputViewModel::ChatID;

    /// The wait before a session's border glow.
    static constexpr std::int64_t borderAnimationDelayMilliseconds = 200;

    /// `clock` is handed to every session (the continuous clock when none).
    explicit ChatInputSessionRegistry(std::shared_ptr<RuvoApplication::AssistantStore> store,
                                      std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr)
        : store_(std::move(store)), clock_(std::move(clock)) {}

    [[nodiscard]] const std::shared_ptr<DynamicInputViewModel>& session(const ChatID& chatID);
    /// Lets the chat's session go: with its last holder, its follow-up of the store ends.
    void forget(const ChatID& chatID) { sessions_.erase(chatID); }

private:
    std::shared_ptr<RuvoApplication::AssistantStore> store_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    std::unordered_map<ChatID, std::shared_ptr<DynamicInputViewModel>> sessions_;
};

} // namespace RuvoModule
