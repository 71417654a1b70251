#pragma once

// Chat records copied from one database into another, and what a damaged file still yields of them.

#include <RuvoPersistence/Store/Write.hpp>

#include <Platform/SQLite/Database.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace RuvoPersistence::Store {

using Platform::SQLite::Database;

/// How thoroughly `isWhole` looks: SQLite's quick check, or its integrity check, which also finds an index that
/// points nowhere.
enum class Check { quick, integrity };

/// Whether SQLite finds `db` whole.
[[nodiscard]] bool isWhole(Database& db, Check check = Check::quick);

/// Whether `db` holds no chat database with anything in it: a file just made, or one whose making stopped.
[[nodiscard]] bool holdsNoChats(Database& db);

/// Writes every record of `from` into `to`, in the order it holds them, over `to`'s records of the same keys; a
/// record `to` refuses (one whose row it refers to is missing) is left out. Its place in its chat goes with it when
/// `keepPlaces` (the two number them alike); otherwise one that `to` lacks takes the place after `to`'s own. Throws
/// only a storage failure of `to`.
void copyRecords(Database& from, Database& to, bool keepPlaces = true);

/// Every record of `from` as a write of its own that puts it over the record of its key, as `copyRecords` without
/// `keepPlaces` does: each table after those it refers to, each chat's rows in their order, after the own rows of the
/// file they are written to. A record that file refuses is refused alone.
[[nodiscard]] std::vector<LogEntry> recordsAsWrites(Database& from);

/// What a damaged database file still yields: a chat database in memory, and how many records it left out.
struct Salvage {
    std::unique_ptr<Database> records;
    std::size_t leftOut = 0;
};

/// The records the damaged file at `path` still yields: each table read by scanning it from both ends, never by
/// looking rows up through the damaged tree, and, where a scan breaks off, from its pages. A record is kept with the
/// parts it is read by (a message with its content, a result with its call); one that cannot be read whole is left
/// out and counted.
[[nodiscard]] Salvage salvage(const std::filesystem::path& path);

} // namespace RuvoPersistence::Store
