/*
 * Carries user input into the store as actions that each name their chat, which need not be the
 * selected one. `UserInputMiddleware` turns them into service calls; `SubmitQuery` is also
 * reduced, which can queue its text on the chat.
 */
#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>
#include <RuvoApplication/Store/UserInputFields.hpp>

#include <RuvoDomain/Turn/RuvoToolID.hpp>

#include <DXRedux/ActionType.hpp>

#include <string>
#include <vector>

namespace RuvoApplication::UserInputAction {

/// The user sent text to a chat.
struct SubmitQuery final : DXRedux::ActionType {
    SubmitQuery(ChatID chatID, UserInputFields input) : chatID(std::move(chatID)), input(std::move(input)) {}
    ChatID chatID;
    UserInputFields input;
};

/// A tool called directly, without query text.
struct DirectToolCall final : DXRedux::ActionType {
    // Inside the parentheses the names mean the parameters, which hide the members of the same
    // name.
    DirectToolCall(ChatID chatID, std::string toolName, RuvoDomain::RuvoToolID toolID,
                   std::vector<Platform::Foundation::URL> attachments)
        : chatID(std::move(chatID)), toolName(std::move(toolName)), toolID(std::move(toolID)),
          attachments(std::move(attachments)) {}
    ChatID chatID;
    std::string toolName;
    RuvoDomain::RuvoToolID toolID;
    std::vector<Platform::Foundation::URL> attachments;
};

/// Stop the chat's running turn.
struct CancelTurn final : DXRedux::ActionType {
    // Names no turn, so the service is told only which chat to stop.
    explicit CancelTurn(ChatID chatID) : chatID(std::move(chatID)) {}
    ChatID chatID;
};

} // namespace RuvoApplication::UserInputAction
