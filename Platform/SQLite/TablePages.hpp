#pragma once

#include <Platform/SQLite/DatabaseValue.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform::SQLite {

/// A row of a table read from the database file's pages by hand: its rowid, and its values in the table's column
/// order as the record holds them (a row written before columns were added holds fewer; an INTEGER PRIMARY KEY
/// column holds NULL, its value is the rowid; a REAL column's whole number may be held as an integer).
struct PageRow {
    std::int64_t rowid = 0;
    std::vector<DatabaseValue> values;

    friend bool operator==(const PageRow&, const PageRow&) = default;
};

/// The rows of the table whose tree has its root at page `root` of the database file whose bytes are `file`, read
/// from its pages as SQLite's file format lays them out: every leaf that an interior page that can be read leads to,
/// and every cell of it whose record (with its overflow pages) can be read whole, in the tree's order. A page or a
/// cell that cannot be read is passed over, so that damage in one part of the tree hides nothing of the others.
/// Never fails for what the bytes hold; a file that is no database, or whose text is not UTF-8, yields nothing.
[[nodiscard]] std::vector<PageRow> tableRowsFromPages(std::string_view file, std::uint32_t root);

} // namespace Platform::SQLite
