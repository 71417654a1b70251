#pragma once

// Chat records copied from one database into another, as far as the first still yields them.

#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/Row.hpp>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace RuvoPersistence::Store {

using Platform::SQLite::Database;

/// Whether SQLite finds `db` whole.
[[nodiscard]] bool isWhole(Database& db);

/// Whether `db` holds no chat database with anything in it: a file just made, or one whose making stopped.
[[nodiscard]] bool holdsNoChats(Database& db);

/// The tables of the chat database, each after those it refers to.
constexpr std::string_view chatTables[] = {
    "chat",           "message",     "userMessage", "assistantMessage", "systemMessage",   "directToolCallMessage",
    "fileAttachment", "toolMessage", "toolCall",    "toolCallResult",   "sessionMetadata", "sessionMessage",
    "replyVote",      "settings"};

/// Writes every record of `from` that it still yields into `to`, in the order it holds them, over `to`'s records of
/// the same keys; a record `to` refuses (one whose row it refers to was lost) is left out. Answers how many it
/// wrote; throws only a storage failure of `to`.
std::size_t copyRecords(Database& from, Database& to);

} // namespace RuvoPersistence::Store
