#pragma once

// Where a close keeps the log's writes that the chat database's file did not take, until the next start.

#include <RuvoPersistence/Store/Write.hpp>

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace RuvoPersistence::Store {

/// The kept writes of one database: files of its own, named after the whole of its path and naming it inside, in a
/// folder `RuvoChat` of the user's alone (0700, theirs, not a link), each written whole or not at all. The places,
/// in the order a close tries them: the state folder when it is on another file system than the database's (it
/// outlives a reboot, and the database's full disk or stalled mount does not hold it up), the runtime folder
/// (`$XDG_RUNTIME_DIR`, when it is the user's alone), then the state folder on the database's own file system, when
/// that answered the close. Every folder is opened anew, without following a link, each time it is used.
class KeptWrites {
public:
    /// The places for the database at `database`, from the environment and the file systems; made on the thread
    /// that reaches the database's file system (it looks at the database's folder).
    [[nodiscard]] static KeptWrites find(const std::filesystem::path& database);

    /// Writes kept for this database, oldest first, and lines on what was found (a kept file that cannot be read is
    /// set aside and named; one another database's is left alone).
    struct Taken {
        std::vector<LogEntry> entries;
        std::vector<std::string> lines;
    };
    /// Takes what earlier closes kept for this database in the places on its file system (`onDatabasesFileSystem`)
    /// or in the others.
    [[nodiscard]] Taken take(bool onDatabasesFileSystem);
    /// Keeps `entries` in the first place that takes them, in place of what was taken; answers the file written,
    /// or why none took them. The places on the database's file system are tried only when `databaseAnswers`.
    [[nodiscard]] std::expected<std::filesystem::path, std::string> keep(const std::vector<LogEntry>& entries,
                                                                         bool databaseAnswers);
    /// Removes the files taken, once the database holds their writes; answers a line for each.
    [[nodiscard]] std::vector<std::string> removeTaken();

private:
    std::string database_; // the whole path, as kept inside; the files are named after it
    std::vector<std::pair<std::filesystem::path, bool>> places_; // each with whether on the database's file system
    std::string why_;                                            // why there are no more places
    std::vector<std::pair<std::filesystem::path, std::size_t>> taken_; // the kept files taken, with their writes
};

} // namespace RuvoPersistence::Store
