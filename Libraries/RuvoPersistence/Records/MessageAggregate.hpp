#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>
#include <RuvoPersistence/Records/AssistantMessage.hpp>
#include <RuvoPersistence/Records/DirectToolCallMessage.hpp>
#include <RuvoPersistence/Records/FileAttachment.hpp>
#include <RuvoPersistence/Records/Message.hpp>
#include <RuvoPersistence/Records/SystemMessage.hpp>
#include <RuvoPersistence/Records/ToolCall.hpp>
#include <RuvoPersistence/Records/ToolCallResult.hpp>
#include <RuvoPersistence/Records/ToolMessage.hpp>
#include <RuvoPersistence/Records/UserMessage.hpp>

#include <RuvoDomain/Chat/AnyChatMessage.hpp>

#include <Platform/SQLite/Database.hpp>

#include <optional>
#include <vector>

namespace RuvoPersistence {

/// One stored message with all its parts; read only.
struct MessageAggregate {
    Message message;
    std::optional<UserMessage> userMessage;
    std::optional<AssistantMessage> assistantMessage;
    std::optional<SystemMessage> systemMessage;
    std::optional<DirectToolCallMessage> directToolCallMessage;
    std::optional<ToolMessage> toolMessage;
    /// In stored order.
    std::vector<FileAttachment> fileAttachments;
    std::vector<ToolCallResult> toolCallResults;
    std::vector<ToolCall> toolCalls;

    /// The chat's history in the order it was written ("position"), whatever the clock said: one query for the
    /// messages with their one-to-one parts, then one query per one-to-many table for the whole chat. A row that does
    /// not decode is left out and counted in `unreadable`.
    [[nodiscard]] static std::vector<MessageAggregate>
    fetchHistory(Platform::SQLite::Database& db, const DatabaseUUID& chatID, std::size_t& unreadable);
    /// The first of those queries, the chat's identifier its one argument.
    [[nodiscard]] static const std::string& historySQL();

    /// A reply, or a tool call when the assistant part's kind says so (built from the first stored call); a missing
    /// part or call fails with `MessageStorageError::messageContentNotFound`.
    [[nodiscard]] RuvoDomain::AnyChatMessage assistantChatMessage() const;
    /// The first stored result, without attachments or display text (they are not stored); a missing part or
    /// result fails with `MessageStorageError::messageContentNotFound`.
    [[nodiscard]] RuvoDomain::AnyChatMessage toolCallResultChatMessage() const;

    friend bool operator==(const MessageAggregate&, const MessageAggregate&) = default;
};

} // namespace RuvoPersistence
