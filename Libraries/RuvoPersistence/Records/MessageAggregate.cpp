/*
 * Loads a chat's message history with at most four queries and turns stored parts into domain
 * messages. `fetchHistory` first runs `historySQL`, which joins the one-to-one part tables onto
 * the message rows, and cuts each result row into records by column position. It then indexes the
 * aggregates by message identifier, and `distribute` runs for each of the three one-to-many tables
 * to append their rows to the owners. Decoding failures are caught row by row and counted, so one
 * bad row does not end the load. The two conversion methods work on a loaded aggregate and need no
 * database.
 */
#include <RuvoPersistence/MessageStorageError.hpp>
#include <RuvoPersistence/Records/MessageAggregate.hpp>

#include <Platform/SQLite/TableRecord.hpp>

#include <fmt/format.h>

#include <span>
#include <string>
#include <unordered_map>

namespace RuvoPersistence {

namespace {

using Platform::SQLite::Row;

/// `"table"."column", ...` for every column of `R`, in its declared order.
template <typename R> std::string columnList() {
    std::string list;
    for (const std::string_view column : R::databaseColumns) {
        if (!list.empty()) {
            list += ", ";
        }
        list += Platform::SQLite::detail::quoted(R::databaseTableName) + "." + Platform::SQLite::detail::quoted(column);
    }
    return list;
}

// The LEFT JOIN keeps a message that has no row in `R`; its columns come back as NULL, which
// `part` reads as absent. An inner join would drop a message that lacks even one of the five
// parts.
template <typename R> std::string partJoin() {
    return fmt::format(" LEFT JOIN {0} ON {0}.\"messageID\" = \"message\".\"id\"",
                       Platform::SQLite::detail::quoted(R::databaseTableName));
}

} // namespace

// The column lists must stay in the order in which `fetchHistory` calls `part`, because the row is
// cut by position and not by name. INDEXED BY makes SQLite refuse the statement when the index is
// missing or unusable, instead of choosing another plan.
const std::string& MessageAggregate::historySQL() {
    // The index on ("chatID", "position") ends in the rowid, so this order needs no sort.
    static const std::string sql =
        "SELECT " + columnList<Message>() + ", " + columnList<UserMessage>() + ", " + columnList<AssistantMessage>() +
        ", " + columnList<SystemMessage>() + ", " + columnList<DirectToolCallMessage>() + ", " +
        columnList<ToolMessage>() + " FROM \"message\" INDEXED BY \"idx_message_chatID_position\"" +
        partJoin<UserMessage>() + partJoin<AssistantMessage>() + partJoin<SystemMessage>() +
        partJoin<DirectToolCallMessage>() + partJoin<ToolMessage>() +
        " WHERE \"message\".\"chatID\" = ? ORDER BY \"message\".\"position\", \"message\".rowid";
    return sql;
}

namespace {

/// Every row of the to-many table `R` that belongs to a message of the chat, in stored order.
template <typename R> const std::string& partsOfChatSQL() {
    // One text is kept per `R`. Only the columns of `R` are selected, so `distribute` can decode
    // the row without a scope.
    static const std::string sql =
        "SELECT " + columnList<R>() + " FROM " + Platform::SQLite::detail::quoted(R::databaseTableName) +
        " JOIN \"message\" ON \"message\".\"id\" = " + Platform::SQLite::detail::quoted(R::databaseTableName) +
        ".\"messageID\" WHERE \"message\".\"chatID\" = ? ORDER BY " +
        Platform::SQLite::detail::quoted(R::databaseTableName) + ".rowid";
    return sql;
}

/// The part in the columns [begin, begin + its column count), absent when the left join found none.
template <typename R> std::optional<R> part(const Row& row, std::size_t& begin) {
    const Row scope = row.scope(begin, R::databaseColumns.size());
    // The position moves on even when the part is absent, or the next table would be read from the
    // wrong columns. `Message` has 5 columns, so it takes 0 to 4 and the user part starts at 5.
    begin += R::databaseColumns.size();
    // A join without a match gives NULL in all columns of the table, so testing the first is
    // enough. The first entry of `databaseColumns` must therefore be one that a stored row does
    // not leave NULL.
    if (scope[0].isNull()) {
        return std::nullopt;
    }
    return R::decode(scope);
}

// Appends the rows of `R` to the vector `field` of their owners. A row whose message was left out
// of the history finds no entry in `byID` and is dropped without being counted.
template <typename R>
void distribute(Platform::SQLite::Database& db, const DatabaseUUID& chatID,
                std::unordered_map<DatabaseUUID, MessageAggregate*>& byID, std::vector<R> MessageAggregate::*field,
                std::size_t& unreadable) {
    Platform::SQLite::Statement& statement = db.cachedStatement(partsOfChatSQL<R>());
    statement.bind(Platform::SQLite::arguments(chatID));
    while (statement.step()) {
        // The try covers the work on a single row; an error thrown by `step` is not caught here
        // and ends the load.
        try {
            R record = R::decode(statement.row());
            if (const auto owner = byID.find(record.messageID); owner != byID.end()) {
                (owner->second->*field).push_back(std::move(record));
            }
        } catch (const std::exception&) {
            ++unreadable;
        }
    }
}

} // namespace

// `unreadable` is added to and never reset, so the caller chooses its starting value. If one
// joined part fails to decode, the whole message is left out and counts once.
std::vector<MessageAggregate> MessageAggregate::fetchHistory(Platform::SQLite::Database& db, const DatabaseUUID& chatID,
                                                             std::size_t& unreadable) {
    std::vector<MessageAggregate> history;
    Platform::SQLite::Statement& statement = db.cachedStatement(historySQL());
    statement.bind(Platform::SQLite::arguments(chatID));
    while (statement.step()) {
        try {
            const Row row = statement.row();
            std::size_t begin = 0;
            auto message = part<Message>(row, begin);
            MessageAggregate aggregate{*message, {}, {}, {}, {}, {}, {}, {}, {}};
            aggregate.userMessage = part<UserMessage>(row, begin);
            aggregate.assistantMessage = part<AssistantMessage>(row, begin);
            aggregate.systemMessage = part<SystemMessage>(row, begin);
            aggregate.directToolCallMessage = part<DirectToolCallMessage>(row, begin);
            aggregate.toolMessage = part<ToolMessage>(row, begin);
            history.push_back(std::move(aggregate));
        } catch (const std::exception&) {
            ++unreadable;
        }
    }
    // Without a readable message there is no owner to fill, so the three part queries are skipped.
    if (history.empty()) {
        return history;
    }
    // The map points into `history`, so the vector must be complete before this and must not grow
    // afterwards: a reallocation would leave the pointers dangling.
    std::unordered_map<DatabaseUUID, MessageAggregate*> byID;
    byID.reserve(history.size());
    for (MessageAggregate& aggregate : history) {
        byID.emplace(aggregate.message.id, &aggregate);
    }
    distribute(db, chatID, byID, &MessageAggregate::fileAttachments, unreadable);
    distribute(db, chatID, byID, &MessageAggregate::toolCallResults, unreadable);
    distribute(db, chatID, byID, &MessageAggregate::toolCalls, unreadable);
    return history;
}

RuvoDomain::AnyChatMessage MessageAggregate::assistantChatMessage() const {
    if (!assistantMessage) {
        throw MessageStorageError::messageContentNotFound();
    }
    // The kind decides, not the presence of calls: any other kind goes to `chatMessage` even when
    // `toolCalls` is filled.
    if (assistantMessage->kind == AssistantMessage::Kind::toolCall) {
        if (toolCalls.empty()) {
            throw MessageStorageError::messageContentNotFound();
        }
        const ToolCall& call = toolCalls.front();
        return message.envelope(RuvoDomain::ToolCallReply{
            assistantMessage->text,
            RuvoDomain::ToolCall(RuvoDomain::Phantom<RuvoDomain::ToolCall, std::string>(call.toolCallID),
                                 RuvoDomain::RuvoToolID(call.manifestID, call.commandID), call.parameters)});
    }
    return assistantMessage->chatMessage(message, fileAttachments);
}

RuvoDomain::AnyChatMessage MessageAggregate::toolCallResultChatMessage() const {
    // Results come from a query of their own, so the tool part can exist while the list is empty,
    // and `front` on an empty vector is undefined.
    if (!toolMessage || toolCallResults.empty()) {
        throw MessageStorageError::messageContentNotFound();
    }
    const ToolCallResult& result = toolCallResults.front();
    return message.envelope(RuvoDomain::ToolCallResultReply{
        RuvoDomain::ToolCallResult{RuvoDomain::Phantom<RuvoDomain::ToolCall, std::string>(result.toolCallID),
                                   result.status,
                                   result.rawOutput,
                                   result.usedParameters,
                                   result.followUpDirectToolCall,
                                   {},
                                   std::nullopt}});
}

} // namespace RuvoPersistence
