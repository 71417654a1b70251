#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>

#include <DXRedux/CaseMiddleware.hpp>

#include <memory>

namespace RuvoApplication {

/// Turns the user-input actions into calls of the chat application service, each in a task of its own whose
/// failure is dropped. A query or direct tool call for a chat whose turn still runs is not sent.
class UserInputMiddleware final : public DXRedux::CaseMiddleware<AssistantState>,
                                  public std::enable_shared_from_this<UserInputMiddleware> {
public:
    /// A middleware with its cases `SubmitQuery`, `DirectToolCall` and `CancelTurn` registered, in that order.
    [[nodiscard]] static std::shared_ptr<UserInputMiddleware>
    make(std::shared_ptr<ChatApplicationServiceType> chatUsecase);

private:
    struct Token {
        explicit Token() = default;
    };

public:
    UserInputMiddleware(Token, std::shared_ptr<ChatApplicationServiceType> chatUsecase)
        : chatUsecase_(std::move(chatUsecase)) {}

private:
    /// Sends `query` to the chat unless the chat has an entry whose turn runs.
    void sendUnlessBusy(const AssistantState& after, const ChatID& chat, RuvoDomain::ChatInputQuery query) const;

    const std::shared_ptr<ChatApplicationServiceType> chatUsecase_;
};

} // namespace RuvoApplication
