#pragma once

#include <RuvoApplication/Cards/ConfirmationCardService.hpp>

#include <DXRedux/ActionType.hpp>

#include <optional>
#include <string>

namespace RuvoApplication::ConfirmationCardAction {

/// The user confirmed or declined a card.
struct Answer final : DXRedux::ActionType {
    Answer(CardID cardID, bool confirmed) : cardID(std::move(cardID)), confirmed(confirmed) {}
    CardID cardID;
    bool confirmed;
};

/// The user switched a row of a card.
struct Toggle final : DXRedux::ActionType {
    Toggle(CardID cardID, std::string nodeID, bool isOn)
        : cardID(std::move(cardID)), nodeID(std::move(nodeID)), isOn(isOn) {}
    CardID cardID;
    std::string nodeID;
    bool isOn;
};

/// The user opened a card's review.
struct Review final : DXRedux::ActionType {
    Review(CardID cardID, std::optional<ConfirmationCardService::Rect> cardFrame)
        : cardID(std::move(cardID)), cardFrame(cardFrame) {}
    CardID cardID;
    std::optional<ConfirmationCardService::Rect> cardFrame;
};

/// The stop button while the chat is cleaning.
struct StopCleaning final : DXRedux::ActionType {
    explicit StopCleaning(ChatID chatID) : chatID(std::move(chatID)) {}
    ChatID chatID;
};

} // namespace RuvoApplication::ConfirmationCardAction
