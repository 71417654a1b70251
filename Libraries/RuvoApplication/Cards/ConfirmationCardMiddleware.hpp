#pragma once

#include <RuvoApplication/Cards/ConfirmationCardService.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>
#include <RuvoApplication/Store/UserInputFields.hpp>

#include <RuvoFoundationExtensions/Atomic.hpp>

#include <DXRedux/CaseMiddleware.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace RuvoApplication {

/// Turns the card actions into calls of the confirmation-card service and holds the text the user sends while a
/// chat's turn runs: held text is sent again, one input per completed turn, in typing order. While a card waits,
/// such text replaces the card and cancels the turn; during a cleaning, the first is acknowledged as a queued
/// request. Runs on the store's queue: the held inputs and the stopped turns change in the handlers, every other
/// service call runs in a task of its own.
class ConfirmationCardMiddleware final : public DXRedux::CaseMiddleware<AssistantState>,
                                         public std::enable_shared_from_this<ConfirmationCardMiddleware> {
public:
    /// A middleware with its eight cases registered.
    [[nodiscard]] static std::shared_ptr<ConfirmationCardMiddleware>
    make(std::shared_ptr<ConfirmationCardService> cards);

    explicit ConfirmationCardMiddleware(std::shared_ptr<ConfirmationCardService> cards) : cards_(std::move(cards)) {}

    /// The inputs held for the chat, oldest first.
    [[nodiscard]] std::vector<UserInputFields> heldMessages(const ChatID& chat) const;

private:
    void registerCases();

    const std::shared_ptr<ConfirmationCardService> cards_;
    /// A chat has an entry only while its list is not empty.
    RuvoFoundationExtensions::Atomic<std::unordered_map<ChatID, std::vector<UserInputFields>>> heldMessages_{{}};
};

} // namespace RuvoApplication
