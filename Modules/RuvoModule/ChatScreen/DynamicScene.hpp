#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <optional>

namespace RuvoModule {

/// What fills the chat window's content area: nothing, or the transcript of one chat.
class DynamicScene {
public:
    using ChatID = RuvoApplication::ChatID;

    [[nodiscard]] static DynamicScene empty() { return DynamicScene(std::nullopt); }
    [[nodiscard]] static DynamicScene chat(ChatID chat) { return DynamicScene(std::move(chat)); }

    /// The selected chat once the state holds it; empty for a new chat and for a chat the state does not hold yet.
    [[nodiscard]] static DynamicScene derive(const RuvoApplication::AssistantState& state);

    /// The chat shown; none for `empty`.
    [[nodiscard]] const std::optional<ChatID>& chatID() const { return chat_; }
    [[nodiscard]] bool isEmpty() const { return !chat_; }

    friend bool operator==(const DynamicScene&, const DynamicScene&) = default;

private:
    explicit DynamicScene(std::optional<ChatID> chat) : chat_(std::move(chat)) {}
    std::optional<ChatID> chat_;
};

} // namespace RuvoModule

template <> struct std::hash<RuvoModule::DynamicScene> {
    std::size_t operator()(const RuvoModule::DynamicScene& scene) const {
        Platform::Foundation::Hasher hasher;
        hasher.combine(scene.isEmpty() ? 0 : 1);
        if (const auto& chat = scene.chatID()) {
            hasher.combine(chat->value());
        }
        return hasher.finalize();
    }
};
