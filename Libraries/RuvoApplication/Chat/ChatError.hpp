#pragma once

#include <RuvoDomain/Phantom.hpp>

#include <Platform/Core/Error.hpp>

#include <string>

namespace RuvoApplication {

/// What the chat application service throws for a chat it holds no use case for.
class ChatError : public Platform::Core::Error {
public:
    enum class Case { chatNotFound };

    [[nodiscard]] static ChatError chatNotFound(RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID> chat) {
        return ChatError(std::move(chat));
    }

    [[nodiscard]] Case kind() const { return Case::chatNotFound; }
    /// The chat without a use case.
    [[nodiscard]] const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat() const { return chat_; }
    /// "chatNotFound(Phantom<Chat, UUID>(value: …))".
    [[nodiscard]] std::string description() const override {
        return "chatNotFound(" + RuvoDomain::describing(chat_) + ")";
    }

    friend bool operator==(const ChatError& a, const ChatError& b) { return a.chat_ == b.chat_; }

private:
    explicit ChatError(RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID> chat) : chat_(std::move(chat)) {}

    RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID> chat_;
};

} // namespace RuvoApplication
