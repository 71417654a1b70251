#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>

#include <RuvoDomain/Turn/TurnEvent.hpp>

#include <DXRedux/ActionType.hpp>

namespace RuvoApplication::ChatActions {

/// A turn event of the chat application service, streamed text excepted.
struct UpdateTurn final : DXRedux::ActionType {
    explicit UpdateTurn(RuvoDomain::TurnEvent event) : event(std::move(event)) {}
    RuvoDomain::TurnEvent event;
};

/// Reduced exactly like `ChatActivated`.
struct SelectChat final : DXRedux::ActionType {
    explicit SelectChat(ChatID chatID) : chatID(std::move(chatID)) {}
    ChatID chatID;
};

/// The chat screen's clear-chat command.
struct ClearChat final : DXRedux::ActionType {
    explicit ClearChat(ChatID chatID) : chatID(std::move(chatID)) {}
    ChatID chatID;
};

/// A restored or fresh chat became the active one.
struct ChatActivated final : DXRedux::ActionType {
    explicit ChatActivated(ChatID chatID) : chatID(std::move(chatID)) {}
    ChatID chatID;
};

/// A cleared chat was deleted.
struct ChatDeleted final : DXRedux::ActionType {
    explicit ChatDeleted(ChatID chatID) : chatID(std::move(chatID)) {}
    ChatID chatID;
};

} // namespace RuvoApplication::ChatActions
