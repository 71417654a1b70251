#pragma once

// A write of the chat store as data: the statements it runs and the values they bind, so that the session's log can
// be kept, replayed in order and given to another file than the one it first ran on.

#include <RuvoPersistence/Records/AssistantMessage.hpp>
#include <RuvoPersistence/Records/Chat.hpp>
#include <RuvoPersistence/Records/DirectToolCallMessage.hpp>
#include <RuvoPersistence/Records/FileAttachment.hpp>
#include <RuvoPersistence/Records/Message.hpp>
#include <RuvoPersistence/Records/ReplyVote.hpp>
#include <RuvoPersistence/Records/SessionMessage.hpp>
#include <RuvoPersistence/Records/SessionMetadata.hpp>
#include <RuvoPersistence/Records/Settings.hpp>
#include <RuvoPersistence/Records/SystemMessage.hpp>
#include <RuvoPersistence/Records/ToolCall.hpp>
#include <RuvoPersistence/Records/ToolCallResult.hpp>
#include <RuvoPersistence/Records/ToolMessage.hpp>
#include <RuvoPersistence/Records/UserMessage.hpp>

#include <Platform/SQLite/Database.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoPersistence::Store {

using Platform::SQLite::Database;
using Platform::SQLite::DatabaseValue;

/// A table of the chat database with the columns its records write (the key first); the columns the schema fills
/// itself, such as a row's place in its chat, are not among them.
struct ChatTable {
    std::string_view name;
    std::span<const std::string_view> columns;
};

template <typename... Records>
inline constexpr ChatTable chatTablesOf[] = {{Records::databaseTableName, Records::databaseColumns}...};

/// The tables of the chat database, each after those it refers to.
inline constexpr const auto& chatTables =
    chatTablesOf<Chat, Message, UserMessage, AssistantMessage, SystemMessage, DirectToolCallMessage, FileAttachment,
                 ToolMessage, ToolCall, ToolCallResult, SessionMetadata, SessionMessage, ReplyVote, Settings>;

/// The quoted names of `table`'s columns in their order, as a SELECT lists them.
[[nodiscard]] std::string selectList(const ChatTable& table);
/// The values of `row` from its column `from` on.
[[nodiscard]] Platform::SQLite::StatementArguments valuesOf(const Platform::SQLite::Row& row, std::size_t from = 0);

/// One statement of a write.
struct Change {
    enum class Kind : std::uint8_t {
        /// The row. On a connection that runs writes again, a row of its key that holds these values already is
        /// taken as written; one that holds others fails the write.
        insert,
        insertOrIgnore, // the row, unless one of its key is there
        update,         // the named columns of the row of its key
        remove,         // the row of its key
    };

    Kind kind = Kind::insert;
    std::uint8_t table = 0;    // in `chatTables`
    std::uint32_t columns = 0; // the table's columns it names, one bit each in their order; the key's always
    Platform::SQLite::StatementArguments values; // one for each column named, in their order

    /// Every column of a row of the `table`th of `chatTables`, `values` in their order.
    [[nodiscard]] static Change whole(Kind kind, std::size_t table, Platform::SQLite::StatementArguments values) {
        return {kind, static_cast<std::uint8_t>(table), (1u << values.size()) - 1, std::move(values)};
    }
    template <typename R> [[nodiscard]] static Change insert(const R& record) {
        return whole(Kind::insert, tableOf<R>(), record.databaseValues());
    }
    template <typename R> [[nodiscard]] static Change insertOrIgnore(const R& record) {
        return whole(Kind::insertOrIgnore, tableOf<R>(), record.databaseValues());
    }
    /// Sets `set` of the row of the record's key to the record's values.
    template <typename R>
    [[nodiscard]] static Change update(const R& record, std::initializer_list<std::string_view> set) {
        Change change{Kind::update, tableOf<R>(), 0, {}};
        const auto all = record.databaseValues();
        for (std::size_t n = 0; n < all.size(); ++n) {
            if (n == 0 || std::ranges::find(set, R::databaseColumns[n]) != set.end()) {
                change.columns |= 1u << n;
                change.values.push_back(all[n]);
            }
        }
        return change;
    }
    template <typename R> [[nodiscard]] static Change remove(const DatabaseValue& key) {
        return {Kind::remove, tableOf<R>(), 1, {key}};
    }

    /// Whether the change is one a write can hold: a known table, the key among its columns and a value for each.
    [[nodiscard]] bool isWellFormed() const;

    friend bool operator==(const Change&, const Change&) = default;

private:
    template <typename R> static consteval std::uint8_t tableOf() {
        const auto found = std::ranges::find(chatTables, R::databaseTableName, &ChatTable::name);
        if (found == std::ranges::end(chatTables)) {
            throw "not a table of the chat database";
        }
        return static_cast<std::uint8_t>(found - std::ranges::begin(chatTables));
    }
};

/// One write: its changes, run in one transaction, all or none.
using Write = std::vector<Change>;

/// A write of the session's log.
struct LogEntry {
    Write write;
    bool beforeReading = false; // made before this session had read the file
    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

/// The row `put` inserts (or ignores), written whether or not a row of its key is there, over it if one is.
[[nodiscard]] Write upsert(Change put);
template <typename R> [[nodiscard]] Write upsert(const R& record) {
    return upsert(Change::insertOrIgnore(record));
}

/// Runs `write` on `db`, inside the caller's transaction; answers how many rows it changed.
std::int64_t run(Database& db, const Write& write);

/// Runs the entries' writes on `db` in their order, in transactions of a growing number of writes, the first
/// `together` in one (what a close kept, whose records a crash must not part), each write in a savepoint of its own:
/// one `db` refuses for itself (a constraint, a row it refers to gone) is left out and given to `refused`. After each
/// transaction, `committed` (when set) learns how many entries from the first `db` holds. Throws the storage failure
/// that stops it.
void replay(Database& db, std::span<const LogEntry> entries, const std::function<void(std::exception_ptr)>& refused,
            const std::function<void(std::size_t)>& committed = {}, std::size_t together = 1);

/// `write` with every row it writes for the chat `from` written for `to` instead, and `from`'s own row left out.
[[nodiscard]] Write movedToChat(const Write& write, const DatabaseValue& from, const DatabaseValue& to);

/// `write` after the rows `from` holds that it refers to and does not write itself (its chat, the call a result
/// answers), theirs before them, a message with its parts, each put where no row of its key is: a write kept for a
/// later start stands in whatever file is at the path then, one that lacks them among them.
[[nodiscard]] Write withWhatItRefersTo(const Write& write, Database& from);

/// The chat whose row `write` inserts, if it inserts one.
[[nodiscard]] std::optional<DatabaseValue> chatMadeBy(const Write& write);
/// The chat `write` makes the active one, if it sets one.
[[nodiscard]] std::optional<DatabaseValue> chatActivatedBy(const Write& write);

} // namespace RuvoPersistence::Store
