#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/Store/RecordCopy.hpp>

#include <optional>
#include <set>

namespace RuvoPersistence::Store {

namespace {

/// Writes `row` of `table` into `db`, over the row of the same key (its first column) if there is one.
void upsert(Database& db, std::string_view table, const Platform::SQLite::Row& row) {
    const std::string name = "\"" + std::string(table) + "\"";
    std::string columns;
    std::string values;
    std::string updates;
    Platform::SQLite::StatementArguments arguments;
    for (std::size_t n = 0; n < row.count(); ++n) {
        const std::string column = "\"" + std::string(row.columnName(n)) + "\"";
        columns += (n == 0 ? "" : ", ") + column;
        values += n == 0 ? "?" : ", ?";
        if (n > 0) {
            updates += (n == 1 ? "" : ", ") + column + " = ?";
            arguments.push_back(row[n]);
        }
    }
    if (!updates.empty()) {
        arguments.push_back(row[0]);
        db.execute("UPDATE " + name + " SET " + updates + " WHERE \"" + std::string(row.columnName(0)) + "\" = ?",
                   arguments);
        if (db.changesCount() > 0) {
            return;
        }
    }
    arguments.clear();
    for (std::size_t n = 0; n < row.count(); ++n) {
        arguments.push_back(row[n]);
    }
    db.execute("INSERT OR IGNORE INTO " + name + " (" + columns + ") VALUES (" + values + ")", arguments);
}

/// The rowids of `table` that `db` still yields, read from both ends: a damaged page hides only its own rows.
std::set<std::int64_t> rowids(Database& db, const std::string& table) {
    std::set<std::int64_t> found;
    for (const char* order : {"ASC", "DESC"}) {
        try {
            const auto select = db.makeStatement("SELECT rowid FROM " + table + " ORDER BY rowid " + order);
            while (select->step()) {
                found.insert(*select->row()[0].integer());
            }
        } catch (...) {
            // The rows past a damaged page, from this end.
        }
    }
    return found;
}

} // namespace

bool isWhole(Database& db) {
    const auto rows = db.fetchAll("PRAGMA quick_check");
    const std::string* verdict = rows.size() == 1 ? rows.front()[0].text() : nullptr;
    return verdict != nullptr && *verdict == "ok";
}

bool holdsNoChats(Database& db) {
    return !db.tableExists("chat") || !db.fetchOne(R"(SELECT 1 AS "any" FROM "chat" LIMIT 1)");
}

std::size_t copyRecords(Database& from, Database& to) {
    std::size_t written = 0;
    for (const std::string_view name : chatTables) {
        const std::string table = "\"" + std::string(name) + "\"";
        bool exists = false;
        try {
            exists = from.tableExists(name);
        } catch (...) {
            // A damaged schema yields no table.
        }
        for (const std::int64_t rowid : exists ? rowids(from, table) : std::set<std::int64_t>{}) {
            std::optional<Platform::SQLite::Row> row;
            try {
                row = from.fetchOne("SELECT * FROM " + table + " WHERE rowid = ?",
                                    {Platform::SQLite::DatabaseValue(rowid)});
            } catch (...) {
                continue; // a row on a damaged page
            }
            try {
                if (row) {
                    upsert(to, name, *row);
                    ++written;
                }
            } catch (...) {
                if (DatabaseManager::isStorageFault(std::current_exception())) {
                    throw;
                }
            }
        }
    }
    return written;
}

} // namespace RuvoPersistence::Store
