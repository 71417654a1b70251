#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront::FolderIndexSchema {

/// The nine statements that create the tables and indexes, run in this order at every bootstrap.
[[nodiscard]] const std::vector<std::string>& statements();

/// A column added to files made before it existed: "ALTER TABLE " + table + " ADD COLUMN " + column + " " +
/// declaration.
struct Migration {
    std::string_view table;
    std::string_view column;
    std::string_view declaration;
};

/// The thirteen column additions, in order; their (table, column) pairs are also the read-only open's schema test.
[[nodiscard]] const std::array<Migration, 13>& migrations();

} // namespace CapabilityFront::FolderIndexSchema
