#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <optional>
#include <variant>

namespace RuvoApplication {

/// What the chat window shows: the new-chat screen or one chat.
class SelectedDestination {
public:
    struct CreateNewChat {
        friend bool operator==(CreateNewChat, CreateNewChat) = default;
    };
    /// Cases in declaration order; the index is part of the hash.
    using Value = std::variant<CreateNewChat, ChatID>;

    [[nodiscard]] static SelectedDestination createNewChat() { return SelectedDestination(CreateNewChat{}); }
    [[nodiscard]] static SelectedDestination chat(ChatID chat) { return SelectedDestination(std::move(chat)); }

    [[nodiscard]] const Value& value() const { return value_; }
    /// The chat shown; absent for the new-chat screen.
    [[nodiscard]] std::optional<ChatID> chatID() const {
        if (const auto* chat = std::get_if<ChatID>(&value_)) {
            return *chat;
        }
        return std::nullopt;
    }

    friend bool operator==(const SelectedDestination&, const SelectedDestination&) = default;

private:
    explicit SelectedDestination(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace RuvoApplication

template <> struct std::hash<RuvoApplication::SelectedDestination> {
    std::size_t operator()(const RuvoApplication::SelectedDestination& destination) const {
        Platform::Foundation::Hasher hasher;
        hasher.combine(destination.value().index());
        if (const auto chat = destination.chatID()) {
            hasher.combine(chat->value());
        }
        return hasher.finalize();
    }
};
