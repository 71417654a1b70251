/*
 * Turns writes, lists of row changes, into SQL on a chat database, and rewrites them so that they
 * hold in another one. A change names its table by its place in chatTables and its columns by a
 * bit mask, and its values stand in the order of the set bits; nearly everything here rests on
 * that pairing. run carries out one write in the transaction it is called in, while replay opens
 * transactions of its own and gives each entry a savepoint. movedToChat and withWhatItRefersTo
 * touch no target database: they answer a new write to be run later.
 */
#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/Store/Write.hpp>

#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <algorithm>
#include <bit>

namespace RuvoPersistence::Store {

namespace {

namespace SQL = Platform::SQLite::detail;

/// The columns `change` names, in their order.
std::vector<std::string_view> named(const Change& change) {
    std::vector<std::string_view> columns;
    const ChatTable& table = chatTables[change.table];
    for (std::size_t n = 0; n < table.columns.size(); ++n) {
        // Bit n stands for column n, so the answer runs parallel to the change's values: a mask of
        // 0b101 names columns 0 and 2, whose values are values[0] and values[1].
        if ((change.columns & 1u << n) != 0) {
            columns.push_back(table.columns[n]);
        }
    }
    return columns;
}

bool inTable(const Change& change, std::string_view table) {
    return chatTables[change.table].name == table;
}

/// The chat `change` names, if it sets a column of a chat: the chat's own key, the one a row belongs to, or the
/// active one.
const DatabaseValue* chatOf(const Change& change) {
    const std::vector<std::string_view> columns = named(change);
    for (std::size_t n = 0; n < columns.size(); ++n) {
        // In the chat table only the key counts, and it comes first because a well-formed change
        // always sets bit 0. The answer points into the change's own values: it lasts as long as
        // they do, and movedToChat gets the value's index from it.
        if (inTable(change, Chat::databaseTableName)
                ? n == 0
                : columns[n] == "chatID" || columns[n] == Settings::Columns::activeChatID) {
            return &change.values[n];
        }
    }
    return nullptr;
}

/// The chat of the first change of `kind` in `table` that names one.
std::optional<DatabaseValue> firstChat(const Write& write, std::string_view table, Change::Kind kind) {
    for (const Change& change : write) {
        if (const DatabaseValue* chat = chatOf(change); chat && change.kind == kind && inTable(change, table)) {
            return *chat;
        }
    }
    return std::nullopt;
}

/// The columns of `chatTables[table]` that refer to another table's key, each with that table, as the schema
/// declares them.
const std::vector<std::pair<std::size_t, std::size_t>>& referencesOf(std::size_t table) {
    // Built on the first call by migrating an empty database in memory, then kept, so later calls
    // only index into it.
    static const auto references = [] {
        const auto db = Database::openInMemory();
        chatDatabaseMigrator().migrate(*db);
        std::vector<std::vector<std::pair<std::size_t, std::size_t>>> all(std::size(chatTables));
        for (std::size_t n = 0; n < std::size(chatTables); ++n) {
            for (const auto& key : db->fetchAll("PRAGMA foreign_key_list(" + SQL::quoted(chatTables[n].name) + ")")) {
                const auto column = std::ranges::find(chatTables[n].columns, key.decode<std::string>("from"));
                const auto parent = std::ranges::find(chatTables, key.decode<std::string>("table"), &ChatTable::name);
                // Both halves of a pair are indexes, the column within its table and the parent
                // within chatTables. A key whose column or parent table is not listed there is
                // passed over.
                if (column != chatTables[n].columns.end() && parent != std::ranges::end(chatTables)) {
                    all[n].emplace_back(column - chatTables[n].columns.begin(),
                                        parent - std::ranges::begin(chatTables));
                }
            }
        }
        return all;
    }();
    return references[table];
}

std::int64_t runChange(Database& db, const Change& change) {
    const std::string_view table = chatTables[change.table].name;
    const std::vector<std::string_view> columns = named(change);
    switch (change.kind) {
    case Change::Kind::insert:
        try {
            db.execute(SQL::insertSQL(table, columns, SQL::Conflict::abort), change.values);
        } catch (const Platform::SQLite::DatabaseError& failure) {
            // A failed insert passes as done, with no change counted, only when the database says
            // it runs writes again and the row proves to be held already; any other failure goes
            // on to the caller.
            if (!db.runsWritesAgain() || !SQL::heldAlready(db, failure, table, columns, change.values)) {
                throw;
            }
            return 0;
        }
        break;
    case Change::Kind::insertOrIgnore:
        db.execute(SQL::insertSQL(table, columns, SQL::Conflict::ignore), change.values);
        break;
    case Change::Kind::update: {
        if (columns.size() < 2) {
            return 0; // a table of its key alone: there is nothing to set
        }
        Platform::SQLite::StatementArguments values = change.values; // the key binds last
        // The key comes first in a change but last in the UPDATE, after the columns it sets: key,
        // a, b becomes a, b, key.
        std::ranges::rotate(values, values.begin() + 1);
        db.execute(SQL::updateSQL(table, columns), values);
        break;
    }
    case Change::Kind::remove:
        db.execute(SQL::deleteSQL(table, columns.front()), change.values);
        break;
    }
    return db.changesCount();
}

} // namespace

// The columns come in the table's own order, so a row read with this list gives values that a
// change of the whole row can take as they are.
std::string selectList(const ChatTable& table) {
    std::string columns;
    for (const std::string_view column : table.columns) {
        columns += (columns.empty() ? "" : ", ") + SQL::quoted(column);
    }
    return columns;
}

// Starting past 0 skips leading columns, as the rowid that a salvaging scan selects before the
// table's own.
Platform::SQLite::StatementArguments valuesOf(const Platform::SQLite::Row& row, std::size_t from) {
    Platform::SQLite::StatementArguments values;
    for (std::size_t n = from; n < row.count(); ++n) {
        values.push_back(row[n]);
    }
    return values;
}

bool Change::isWellFormed() const {
    // The table's index is checked first because the later tests look the table up by it. The mask
    // must hold the key's bit and none past the last column (below 8 for three columns), with one
    // value for each set bit; a removal names the key alone.
    return table < std::size(chatTables) && kind <= Kind::remove && (columns & 1) != 0 &&
           columns < 1u << chatTables[table].columns.size() && std::cmp_equal(std::popcount(columns), values.size()) &&
           (kind != Kind::remove || columns == 1);
}

// With a put that inserts or ignores, a row already there ignores the insert and takes the values
// from the update, so it is never deleted and columns not named keep what they had.
Write upsert(Change put) {
    Change update = put;
    update.kind = Change::Kind::update;
    return {std::move(put), std::move(update)};
}

std::int64_t run(Database& db, const Write& write) {
    std::int64_t changed = 0;
    for (const Change& change : write) {
        // This sums statements, not distinct rows: an upsert of several columns counts 2 for a new
        // row (insert 1, update 1) and 1 for one already there (0 and 1).
        changed += runChange(db, change);
    }
    return changed;
}

void replay(Database& db, std::span<const LogEntry> entries, const std::function<void(std::exception_ptr)>& refused,
            const std::function<void(std::size_t)>& committed, std::size_t together) {
    // A storage failure stops the replay; any other failure is the write's own.
    const auto refuse = [&] {
        // The bare throw passes on the exception being handled, so this may be called only from
        // within a catch block.
        if (DatabaseManager::isStorageFault(std::current_exception())) {
            throw;
        }
    };
    // A `together` of 0 is raised to 1, since a chunk of no entries would never move `at` forward.
    for (std::size_t at = 0, chunk = std::max<std::size_t>(together, 1); at < entries.size();) {
        const std::size_t count = std::min(chunk, entries.size() - at);
        try {
            db.inWriteTransaction([&](Database& into) {
                for (const LogEntry& entry : entries.subspan(at, count)) {
                    // The savepoint lets one refused entry be undone while the others of its
                    // transaction stay.
                    into.execute("SAVEPOINT record");
                    try {
                        (void)run(into, entry.write);
                        into.execute("RELEASE record");
                    } catch (...) {
                        refuse();
                        into.executeQuietly("ROLLBACK TO record");
                        // ROLLBACK TO undoes the entry but leaves the savepoint open; without the
                        // release the next entry's would nest inside it.
                        into.executeQuietly("RELEASE record");
                        refused(std::current_exception());
                    }
                }
            });
        } catch (...) {
            refuse();
            // The transaction's end failed of what one of them wrote: one at a time finds which.
            if (count > 1) {
                // `at` stays where it was, so the same entries run again. With 10 entries and a
                // `together` of 8 whose first commit fails, the chunks are then 1, 2, 4 and 3 if
                // nothing else fails.
                chunk = 1;
                continue;
            }
            refused(std::current_exception());
        }
        at += count;
        if (committed) {
            // Tells how many entries from the start are dealt with, the refused ones among them.
            committed(at);
        }
        chunk = std::min<std::size_t>(chunk * 2, 256);
    }
}

// Changes that name `from` in another table get `to` in its place, and inserts of the chat's own
// row are dropped, so `to` must exist by the time the write runs. Changes that name another chat,
// or none, stay as they are.
Write movedToChat(const Write& write, const DatabaseValue& from, const DatabaseValue& to) {
    Write moved;
    for (const Change& change : write) {
        const DatabaseValue* chat = chatOf(change);
        if (!chat || *chat != from) {
            moved.push_back(change);
        } else if (!inTable(change, Chat::databaseTableName)) {
            moved.push_back(change);
            // The copy has the same layout, so the index found in the original's values is the
            // right one here.
            moved.back().values[static_cast<std::size_t>(chat - change.values.data())] = to;
        } else if (change.kind == Change::Kind::update || change.kind == Change::Kind::remove) {
            moved.push_back(change); // of a row no longer there: it changes nothing
        }
    }
    return moved;
}

Write withWhatItRefersTo(const Write& write, Database& from) {
    Write carried;
    const auto holds = [&](std::size_t table, const DatabaseValue& key) {
        const auto of = [&](const Change& change) { return change.table == table && change.values.front() == key; };
        return std::ranges::any_of(carried, of) || std::ranges::any_of(write, [&](const Change& change) {
                   // An update in the write does not count as holding the row, since it needs the
                   // row to be there already.
                   return of(change) &&
                          (change.kind == Change::Kind::insert || change.kind == Change::Kind::insertOrIgnore);
               });
    };
    // A row of `from` and the rows it refers to, theirs first; a message with the rows that name it (its content,
    // its call or result), which it is read with.
    std::function<void(std::size_t, const DatabaseValue&)> carry = [&](std::size_t table, const DatabaseValue& key) {
        if (holds(table, key)) {
            return;
        }
        const ChatTable& shape = chatTables[table];
        const auto row = from.fetchOne("SELECT " + selectList(shape) + " FROM " + SQL::quoted(shape.name) + " WHERE " +
                                           SQL::quoted(shape.columns.front()) + " = ?",
                                       {key});
        if (!row) {
            return;
        }
        Platform::SQLite::StatementArguments values = valuesOf(*row);
        for (const auto& [column, parent] : referencesOf(table)) {
            if (!values[column].isNull()) {
                carry(parent, values[column]);
            }
        }
        // Asked again because carrying a parent can have carried this row too: a tool call carries
        // its message first, and the message then carries its parts, this call among them.
        if (!holds(table, key)) {
            carried.push_back(Change::whole(Change::Kind::insertOrIgnore, table, std::move(values)));
        }
        // The message is already in `carried` here, so a part that refers back to it finds it held
        // and the recursion ends.
        if (shape.name == Message::databaseTableName) {
            for (std::size_t part = 0; part < std::size(chatTables); ++part) {
                if (part != table &&
                    std::ranges::find(chatTables[part].columns, "messageID") != chatTables[part].columns.end()) {
                    for (const auto& named :
                         from.fetchAll("SELECT " + SQL::quoted(chatTables[part].columns.front()) + " FROM " +
                                           SQL::quoted(chatTables[part].name) + " WHERE \"messageID\" = ?",
                                       {key})) {
                        carry(part, named[0]);
                    }
                }
            }
        }
    };
    for (const Change& change : write) {
        if (change.kind == Change::Kind::remove) {
            continue;
        }
        const std::vector<std::string_view> columns = named(change);
        for (const auto& [column, parent] : referencesOf(change.table)) {
            // `column` counts within the table, while the values follow only the named columns,
            // hence the search by name: under the mask 0b101, table column 2 is values[1].
            if (const auto at = std::ranges::find(columns, chatTables[change.table].columns[column]);
                at != columns.end() && !change.values[static_cast<std::size_t>(at - columns.begin())].isNull()) {
                carry(parent, change.values[static_cast<std::size_t>(at - columns.begin())]);
            }
        }
    }
    // The carried rows go first, so that what the write refers to is in place when its own changes
    // run; being inserts that ignore conflicts, they leave rows the target already has untouched.
    carried.insert(carried.end(), write.begin(), write.end());
    return carried;
}

// Only a plain insert counts, so a write that puts a chat by insert-or-ignore answers nothing.
std::optional<DatabaseValue> chatMadeBy(const Write& write) {
    return firstChat(write, Chat::databaseTableName, Change::Kind::insert);
}

// An update that sets the active chat to NULL answers a value holding NULL, which differs from no
// answer at all.
std::optional<DatabaseValue> chatActivatedBy(const Write& write) {
    return firstChat(write, Settings::databaseTableName, Change::Kind::update);
}

} // namespace RuvoPersistence::Store
