#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/Store/FileAtPath.hpp>
#include <RuvoPersistence/Store/RecordCopy.hpp>
#include <RuvoPersistence/Store/Write.hpp>

#include <Platform/Foundation/FileServant.hpp>
#include <Platform/SQLite/TablePages.hpp>

#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace RuvoPersistence::Store {

namespace {

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

/// Writes `row` of `table` into `db`, over the row of the same key (its first column) if there is one.
void upsert(Database& db, std::string_view table, const Platform::SQLite::Row& row) {
    std::string columns;
    std::string values;
    std::string updates;
    Platform::SQLite::StatementArguments arguments;
    for (std::size_t n = 0; n < row.count(); ++n) {
        const std::string column = quoted(row.columnName(n));
        columns += (n == 0 ? "" : ", ") + column;
        values += n == 0 ? "?" : ", ?";
        if (n > 0) {
            updates += (n == 1 ? "" : ", ") + column + " = ?";
            arguments.push_back(row[n]);
        }
    }
    if (!updates.empty()) {
        arguments.push_back(row[0]);
        db.execute("UPDATE " + quoted(table) + " SET " + updates + " WHERE " + quoted(row.columnName(0)) + " = ?",
                   arguments);
        if (db.changesCount() > 0) {
            return;
        }
    }
    arguments.clear();
    for (std::size_t n = 0; n < row.count(); ++n) {
        arguments.push_back(row[n]);
    }
    db.execute("INSERT OR IGNORE INTO " + quoted(table) + " (" + columns + ") VALUES (" + values + ")", arguments);
}

/// The rows of `table` that `db` yields by scanning its tree from each end, by rowid, each with the columns `into`
/// has: a damaged page hides only the rows past it, from that end. Answers whether either scan broke off.
bool scan(Database& db, std::string_view table, const std::set<std::string, std::less<>>& columns,
          std::map<std::int64_t, Platform::SQLite::Row>& rows) {
    bool broken = false;
    for (const char* order : {"ASC", "DESC"}) {
        try {
            const auto select =
                db.makeStatement("SELECT rowid, * FROM " + quoted(table) + " NOT INDEXED ORDER BY rowid " + order);
            while (select->step()) {
                const Platform::SQLite::Row row = select->row();
                auto names = std::make_shared<std::vector<std::string>>();
                std::vector<Platform::SQLite::DatabaseValue> values;
                for (std::size_t n = 1; n < row.count(); ++n) {
                    if (columns.contains(row.columnName(n))) {
                        names->emplace_back(row.columnName(n));
                        values.push_back(row[n]);
                    }
                }
                if (const auto* rowid = row[0].integer()) {
                    rows.emplace(*rowid, Platform::SQLite::Row(std::move(names), std::move(values)));
                }
            }
        } catch (...) {
            broken = true;
        }
    }
    return broken;
}

/// The bytes of the file at `path`, reached as the calling thread reaches files.
std::string bytesOf(const std::filesystem::path& path) {
    using Platform::Foundation::FileServant;
    FileServant* const servant = FileServant::current();
    const int file =
        servant ? servant->open(path.c_str(), O_RDONLY | O_CLOEXEC) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    if (file < 0) {
        return bytes;
    }
    std::string chunk(1 << 16, '\0');
    for (;;) {
        const auto offset = static_cast<off_t>(bytes.size());
        const ssize_t read = servant ? servant->pread(file, chunk.data(), chunk.size(), offset)
                                     : ::pread(file, chunk.data(), chunk.size(), offset);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            break;
        }
        bytes.append(chunk, 0, static_cast<std::size_t>(read));
    }
    (void)(servant ? servant->close(file) : ::close(file));
    return bytes;
}

/// The columns of a table in their order, and the one that holds the rowid (an INTEGER PRIMARY KEY), if any.
struct TableShape {
    std::vector<std::string> names;
    std::optional<std::size_t> rowidColumn;
};

/// The shape of `table` as `db` declares it.
TableShape shapeOf(Database& db, std::string_view table) {
    TableShape shape;
    for (const auto& column : db.fetchAll("PRAGMA table_info(" + quoted(table) + ")")) {
        if (column.decode<std::int64_t>("pk") == 1 && column.decode<std::string>("type") == "INTEGER") {
            shape.rowidColumn = shape.names.size();
        }
        shape.names.push_back(column.decode<std::string>("name"));
    }
    return shape;
}

/// Adds to `rows` the rows of the table of `shape` whose tree has its root at page `root`, read from the file's
/// pages, that the scans did not reach.
void readPages(const std::string& file, std::uint32_t root, const TableShape& shape,
               const std::set<std::string, std::less<>>& columns, std::map<std::int64_t, Platform::SQLite::Row>& rows) {
    for (const auto& read : Platform::SQLite::tableRowsFromPages(file, root)) {
        auto named = std::make_shared<std::vector<std::string>>();
        std::vector<Platform::SQLite::DatabaseValue> values;
        for (std::size_t n = 0; n < std::min(shape.names.size(), read.values.size()); ++n) {
            if (columns.contains(shape.names[n])) {
                named->push_back(shape.names[n]);
                values.push_back(n == shape.rowidColumn ? Platform::SQLite::DatabaseValue(read.rowid) : read.values[n]);
            }
        }
        rows.try_emplace(read.rowid, std::move(named), std::move(values));
    }
}

/// The root page of each table, from the schema's own rows (type, name, table, root, SQL) read from the file's pages:
/// for a file whose schema SQLite cannot read, where a torn write left one of its pages out of step.
std::map<std::string, std::uint32_t, std::less<>> tableRootsFromPages(const std::string& file) {
    std::map<std::string, std::uint32_t, std::less<>> roots;
    for (const auto& row : Platform::SQLite::tableRowsFromPages(file, 1)) {
        if (row.values.size() >= 4 && row.values[0].text() && *row.values[0].text() == "table" &&
            row.values[1].text() && row.values[3].integer() && *row.values[3].integer() > 0) {
            roots.try_emplace(*row.values[1].text(), static_cast<std::uint32_t>(*row.values[3].integer()));
        }
    }
    return roots;
}

/// Messages that cannot be read whole: their content, or what it is read with, is missing.
constexpr const char* unreadableMessages = R"sql(
DELETE FROM "message" WHERE "messageType" NOT IN ('user', 'assistant', 'tool', 'system', 'directToolCall')
    OR ("messageType" = 'user' AND "id" NOT IN (SELECT "messageID" FROM "userMessage"))
    OR ("messageType" = 'assistant' AND "id" NOT IN (SELECT "messageID" FROM "assistantMessage"))
    OR ("messageType" = 'assistant' AND "id" IN (SELECT "messageID" FROM "assistantMessage" WHERE "kind" = 'toolCall')
        AND "id" NOT IN (SELECT "messageID" FROM "toolCall"))
    OR ("messageType" = 'tool' AND "id" NOT IN (SELECT "messageID" FROM "toolCallResult"))
    OR ("messageType" = 'system' AND "id" NOT IN (SELECT "messageID" FROM "systemMessage"))
    OR ("messageType" = 'directToolCall' AND "id" NOT IN (SELECT "messageID" FROM "directToolCallMessage"))
)sql";

} // namespace

bool isWhole(Database& db, Check check) {
    const auto rows = db.fetchAll(check == Check::quick ? "PRAGMA quick_check" : "PRAGMA integrity_check");
    const std::string* verdict = rows.size() == 1 ? rows.front()[0].text() : nullptr;
    return verdict != nullptr && *verdict == "ok";
}

bool holdsNoChats(Database& db) {
    return !db.tableExists("chat") || !db.fetchOne(R"(SELECT 1 AS "any" FROM "chat" LIMIT 1)");
}

void copyRecords(Database& from, Database& to, bool keepPlaces) {
    for (const ChatTable& table : chatTables) {
        if (!from.tableExists(table.name)) {
            continue;
        }
        const bool placed = from.columnExists(table.name, "position");
        std::string columns = "*";
        if (placed && !keepPlaces) {
            columns.clear();
            for (const std::string_view column : table.columns) {
                columns += (columns.empty() ? "" : ", ") + quoted(column);
            }
        }
        for (const auto& row : from.fetchAll("SELECT " + columns + " FROM " + quoted(table.name) + " ORDER BY " +
                                             (placed ? "\"position\", rowid" : "rowid"))) {
            try {
                upsert(to, table.name, row);
            } catch (...) {
                if (DatabaseManager::isStorageFault(std::current_exception())) {
                    throw;
                }
            }
        }
    }
}

std::vector<LogEntry> recordsAsWrites(Database& from) {
    std::vector<LogEntry> writes;
    for (std::size_t n = 0; n < std::size(chatTables); ++n) {
        const ChatTable& table = chatTables[n];
        std::string columns;
        for (const std::string_view column : table.columns) {
            columns += (columns.empty() ? "" : ", ") + quoted(column);
        }
        const bool placed = from.columnExists(table.name, "position");
        const auto all = static_cast<std::uint32_t>((1u << table.columns.size()) - 1);
        for (const auto& row : from.fetchAll("SELECT " + columns + " FROM " + quoted(table.name) + " ORDER BY " +
                                             (placed ? "\"position\", rowid" : "rowid"))) {
            Platform::SQLite::StatementArguments values;
            for (std::size_t column = 0; column < row.count(); ++column) {
                values.push_back(row[column]);
            }
            const auto at = static_cast<std::uint8_t>(n);
            writes.push_back(
                {{{Change::Kind::insertOrIgnore, at, all, values}, {Change::Kind::update, at, all, values}}, false});
        }
    }
    return writes;
}

Salvage salvage(const std::filesystem::path& path) {
    Salvage salvaged{Database::openInMemory(), 0};
    chatDatabaseMigrator().migrate(*salvaged.records);
    Database& into = *salvaged.records;
    try {
        auto [name, hold] = sqliteName(path);
        const auto damaged = Database::openUnconfigured(name, Database::OpenMode::readOnly);
        std::string file;
        // Where SQLite cannot read the schema, the tables are found from its pages, with the columns of this
        // program's schema, which a file's own columns begin with.
        std::optional<std::map<std::string, std::uint32_t, std::less<>>> roots;
        try {
            (void)damaged->tableExists(Chat::databaseTableName);
        } catch (...) {
            file = bytesOf(path);
            roots = tableRootsFromPages(file);
        }
        into.inWriteTransaction([&](Database& db) {
            for (const ChatTable& table : chatTables) {
                const TableShape ours = shapeOf(db, table.name);
                const std::set<std::string, std::less<>> columns(ours.names.begin(), ours.names.end());
                std::map<std::int64_t, Platform::SQLite::Row> rows;
                try {
                    if (roots) {
                        if (const auto root = roots->find(table.name); root != roots->end()) {
                            readPages(file, root->second, ours, columns, rows);
                        }
                    } else if (damaged->tableExists(table.name) && scan(*damaged, table.name, columns, rows)) {
                        // Its tree broke off from both ends: what lies between is read from its pages.
                        if (file.empty()) {
                            file = bytesOf(path);
                        }
                        const auto root = damaged->fetchOne(
                            R"(SELECT "rootpage" FROM "sqlite_master" WHERE "type" = 'table' AND "name" = ?)",
                            {std::string(table.name)});
                        if (root && (*root)[0].integer()) {
                            readPages(file, static_cast<std::uint32_t>(*(*root)[0].integer()),
                                      shapeOf(*damaged, table.name), columns, rows);
                        }
                    }
                } catch (...) {
                    // A table whose schema cannot be read yields nothing.
                }
                // The parents came first: a record whose parent was lost is refused, and left out.
                for (const auto& [rowid, row] : rows) {
                    try {
                        upsert(db, table.name, row);
                        salvaged.leftOut += db.changesCount() == 0 ? 1 : 0;
                    } catch (...) {
                        ++salvaged.leftOut;
                    }
                }
            }
            db.execute(unreadableMessages);
            salvaged.leftOut += static_cast<std::size_t>(db.changesCount());
        });
    } catch (...) {
        // What cannot be read of it is not there to keep.
    }
    return salvaged;
}

} // namespace RuvoPersistence::Store
