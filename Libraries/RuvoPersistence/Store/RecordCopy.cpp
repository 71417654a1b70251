#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/Store/FileAtPath.hpp>
#include <RuvoPersistence/Store/RecordCopy.hpp>
#include <RuvoPersistence/Store/Write.hpp>

#include <Platform/Foundation/FileServant.hpp>
#include <Platform/SQLite/TablePages.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace RuvoPersistence::Store {

namespace {

using Platform::SQLite::DatabaseValue;
using Platform::SQLite::Row;
namespace SQL = Platform::SQLite::detail;
using Platform::Foundation::FileServant;

/// Writes the row of `values` in `columns` of `table` into `db`, over the row of the same key (the first) if there is
/// one; answers whether it was written.
bool upsert(Database& db, std::string_view table, std::span<const std::string_view> columns,
            const Platform::SQLite::StatementArguments& values) {
    if (columns.size() > 1) {
        Platform::SQLite::StatementArguments set(values.begin() + 1, values.end());
        set.push_back(values.front());
        db.execute(SQL::updateSQL(table, columns), set);
        if (db.changesCount() > 0) {
            return true;
        }
    }
    db.execute(SQL::insertSQL(table, columns, SQL::Conflict::ignore), values);
    return db.changesCount() > 0;
}

/// The rows of `table` that `from` holds, in their order: all their columns, or the records' alone.
std::vector<Row> rowsInOrder(Database& from, const ChatTable& table, bool allColumns) {
    if (!from.tableExists(table.name)) {
        return {};
    }
    const char* order = from.columnExists(table.name, "position") ? R"("position", rowid)" : "rowid";
    return from.fetchAll("SELECT " + (allColumns ? "*" : selectList(table)) + " FROM " + SQL::quoted(table.name) +
                         " ORDER BY " + order);
}

/// A table's columns in their order, and the one that holds the rowid (an INTEGER PRIMARY KEY), if any, as `db`
/// declares them.
struct TableShape {
    std::vector<std::string> names;
    std::optional<std::size_t> rowidColumn;
};

TableShape shapeOf(Database& db, std::string_view table) {
    TableShape shape;
    for (const auto& column : db.fetchAll("PRAGMA table_info(" + SQL::quoted(table) + ")")) {
        if (column.decode<std::int64_t>("pk") == 1 && column.decode<std::string>("type") == "INTEGER") {
            shape.rowidColumn = shape.names.size();
        }
        shape.names.push_back(column.decode<std::string>("name"));
    }
    return shape;
}

/// Rows read from a damaged file: each one's values in its table's columns, by rowid.
using ReadRows = std::map<std::int64_t, std::vector<DatabaseValue>>;

/// Adds to `rows` those of `table` that `db` yields by scanning its tree from each end, by rowid: a damaged page
/// hides only the rows past it, from that end. Answers whether either scan broke off.
bool scan(Database& db, std::string_view table, ReadRows& rows) {
    bool broken = false;
    for (const char* order : {"ASC", "DESC"}) {
        try {
            const auto select =
                db.makeStatement("SELECT rowid, * FROM " + SQL::quoted(table) + " NOT INDEXED ORDER BY rowid " + order);
            while (select->step()) {
                const Row row = select->row();
                if (const auto* rowid = row[0].integer()) {
                    rows.try_emplace(*rowid, valuesOf(row, 1));
                }
            }
        } catch (...) {
            broken = true;
        }
    }
    return broken;
}

/// Adds to `rows` those of the table of `shape` whose tree has its root at page `root` of the file of bytes `file`,
/// read from its pages, that the scans did not reach.
void readPages(std::string_view file, std::uint32_t root, const TableShape& shape, ReadRows& rows) {
    for (auto& read : Platform::SQLite::tableRowsFromPages(file, root)) {
        if (shape.rowidColumn && *shape.rowidColumn < read.values.size()) {
            read.values[*shape.rowidColumn] = read.rowid;
        }
        rows.try_emplace(read.rowid, std::move(read.values));
    }
}

/// The bytes of the file at `path`, reached as the calling thread reaches files.
std::string bytesOf(const std::filesystem::path& path) {
    FileServant* const servant = FileServant::current();
    const int file =
        servant ? servant->open(path.c_str(), O_RDONLY | O_CLOEXEC) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    if (file < 0) {
        return bytes;
    }
    for (std::string chunk(1 << 16, '\0');;) {
        const auto offset = static_cast<off_t>(bytes.size());
        const ssize_t read = servant ? servant->pread(file, chunk.data(), chunk.size(), offset)
                                     : ::pread(file, chunk.data(), chunk.size(), offset);
        if (read > 0) {
            bytes.append(chunk, 0, static_cast<std::size_t>(read));
        } else if (read == 0 || errno != EINTR) {
            break;
        }
    }
    (void)(servant ? servant->close(file) : ::close(file));
    return bytes;
}

/// The root page of each table, from the schema's own rows (type, name, table, root, SQL) read from the file's pages:
/// for a file whose schema SQLite cannot read, where a torn write left one of its pages out of step.
std::map<std::string, std::uint32_t, std::less<>> tableRootsFromPages(std::string_view file) {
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
        for (const Row& row : rowsInOrder(from, table, keepPlaces)) {
            std::vector<std::string_view> columns;
            for (std::size_t n = 0; n < row.count(); ++n) {
                columns.push_back(row.columnName(n));
            }
            try {
                (void)upsert(to, table.name, columns, valuesOf(row));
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
        for (const Row& row : rowsInOrder(from, chatTables[n], false)) {
            writes.push_back({upsert(Change::whole(Change::Kind::insertOrIgnore, n, valuesOf(row))), false});
        }
    }
    return writes;
}

Salvage salvage(const std::filesystem::path& path) {
    Salvage salvaged{Database::openInMemory(), 0};
    chatDatabaseMigrator().migrate(*salvaged.records);
    try {
        auto [name, hold] = sqliteName(path);
        const auto damaged = Database::openUnconfigured(name, Database::OpenMode::readOnly);
        std::optional<std::string> bytes;
        const auto file = [&]() -> const std::string& { return bytes ? *bytes : bytes.emplace(bytesOf(path)); };
        // The tables' roots, from the schema; where SQLite cannot read it, from its rows read from the file's pages,
        // each table then read with the columns of this program's schema, which a file's own columns begin with.
        std::map<std::string, std::uint32_t, std::less<>> roots;
        bool schemaRead = true;
        try {
            for (const auto& row :
                 damaged->fetchAll(R"(SELECT "name", "rootpage" FROM "sqlite_master" WHERE "type" = 'table')")) {
                if (row[0].text() && row[1].integer()) {
                    roots.try_emplace(*row[0].text(), static_cast<std::uint32_t>(*row[1].integer()));
                }
            }
        } catch (...) {
            schemaRead = false;
            roots = tableRootsFromPages(file());
        }
        salvaged.records->inWriteTransaction([&](Database& db) {
            for (const ChatTable& table : chatTables) {
                const std::vector<std::string> ours = shapeOf(db, table.name).names;
                TableShape shape;
                ReadRows rows;
                try {
                    // A table whose scan broke off is read from its pages too, for what lies past the damage.
                    if (const auto root = roots.find(table.name); root != roots.end()) {
                        shape = shapeOf(schemaRead ? *damaged : db, table.name);
                        if (!schemaRead || scan(*damaged, table.name, rows)) {
                            readPages(file(), root->second, shape, rows);
                        }
                    }
                } catch (...) {
                    // A table whose schema cannot be read yields nothing.
                }
                // The parents came first: a record whose parent was lost is refused, and left out.
                for (const auto& [rowid, values] : rows) {
                    std::vector<std::string_view> columns;
                    Platform::SQLite::StatementArguments kept;
                    for (std::size_t n = 0; n < std::min(shape.names.size(), values.size()); ++n) {
                        if (std::ranges::find(ours, shape.names[n]) != ours.end()) {
                            columns.push_back(shape.names[n]);
                            kept.push_back(values[n]);
                        }
                    }
                    try {
                        salvaged.leftOut += upsert(db, table.name, columns, kept) ? 0 : 1;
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
