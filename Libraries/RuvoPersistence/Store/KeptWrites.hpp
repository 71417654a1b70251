#pragma once

// Where the writes a close could not give to the chat database are kept until the next start.

#include <Platform/SQLite/Database.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace RuvoPersistence::Store {

using Platform::SQLite::Database;

/// Where the writes the close could not give to the file are kept until the next start, or why nowhere.
struct SpillPlace {
    std::optional<std::filesystem::path> file;
    std::string why;
};

/// The user's own folders a spill may go in, read from the environment where the store is made.
struct SpillFolders {
    std::optional<std::filesystem::path> runtime; // XDG_RUNTIME_DIR
    std::filesystem::path state;
    std::string databaseName; // the spill's name, after the database's whole path

    /// Read for the database at `database`.
    [[nodiscard]] static SpillFolders current(const std::filesystem::path& database);

    /// The runtime folder when it is the user's alone, else the state folder when it is on another file system
    /// than the database's: one the database's stalled mount or full disk does not hold up too.
    [[nodiscard]] SpillPlace place(const std::filesystem::path& database) const;
};

/// Saves `view`, which holds every record of the session, as `spill`, the user's alone; answers why it could not.
/// The view is in memory and the spill on a local folder: the close is not held up.
[[nodiscard]] std::string keepView(Database& view, const std::filesystem::path& spill);

} // namespace RuvoPersistence::Store
