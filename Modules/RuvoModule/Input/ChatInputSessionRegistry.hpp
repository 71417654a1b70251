#pragma once

#include <RuvoModule/Input/DynamicInputViewModel.hpp>

#include <memory>
#include <unordered_map>

namespace RuvoModule {

/// One input session per chat, made on first request and kept for the registry's life, so each chat keeps its own
/// unsent text, suggestion and sending window across chat switches. Main thread only.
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

private:
    std::shared_ptr<RuvoApplication::AssistantStore> store_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    std::unordered_map<ChatID, std::shared_ptr<DynamicInputViewModel>> sessions_;
};

} // namespace RuvoModule
