#include <RuvoPersistence/Store/FileAtPath.hpp>
#include <RuvoPersistence/Store/KeptWrites.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/FileServant.hpp>
#include <Platform/Foundation/PrivateFolder.hpp>
#include <Platform/Foundation/SHA256.hpp>
#include <Platform/Foundation/UserFolders.hpp>
#include <Platform/ProcessIdentity/UniqueDescriptor.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

#include <fmt/format.h>

#include <sqlite3.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RuvoPersistence::Store {

namespace {

using Platform::ProcessIdentity::UniqueDescriptor;

/// The `n`th name of the files kept for `database` (from 1): the same at every start, whatever the build, and no two
/// paths share it; the path inside tells.
std::string keptName(const std::string& database, int n) {
    return Platform::Foundation::SHA256::hexDigest(database) + (n == 1 ? "" : "-" + std::to_string(n)) +
           ".pending.sqlite";
}

std::string systemError() {
    return std::generic_category().message(errno);
}

[[noreturn]] void fail(int code, const std::string& why) {
    throw Platform::SQLite::DatabaseError(code, why);
}

/// Why the folder `status` tells of is not the user's alone (theirs, at a mode no one else may use), if it is not.
std::optional<std::string> notPrivate(const struct stat& status) {
    if (!S_ISDIR(status.st_mode)) {
        return "it is not a folder";
    }
    if (status.st_uid != ::geteuid()) {
        return "it is owned by uid " + std::to_string(status.st_uid);
    }
    if ((status.st_mode & 077) != 0) {
        return fmt::format("its mode is {:04o}", status.st_mode & 07777);
    }
    return std::nullopt;
}

/// `folder`, opened without following a link at its last step and checked to be the user's alone; made first when
/// `make`. Throws why it cannot be used.
UniqueDescriptor openFolder(const std::filesystem::path& folder, bool make) {
    const auto cannot = [&](const std::string& why) { fail(SQLITE_CANTOPEN, folder.string() + " " + why); };
    if (make) {
        Platform::Foundation::makePrivateFolders(folder.parent_path());
    }
    const UniqueDescriptor base(::open(folder.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!base.isValid()) {
        cannot("cannot be reached (" + systemError() + ")");
    }
    if (make && ::mkdirat(base.get(), folder.filename().c_str(), 0700) != 0 && errno != EEXIST) {
        cannot("cannot be made (" + systemError() + ")");
    }
    UniqueDescriptor opened(
        ::openat(base.get(), folder.filename().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!opened.isValid()) {
        cannot(errno == ELOOP || errno == ENOTDIR ? "is not the user's alone: it is not a folder"
                                                  : "cannot be opened (" + systemError() + ")");
    } else if (::fstat(opened.get(), &status) != 0) {
        cannot("cannot be looked at (" + systemError() + ")");
    } else if (const auto wrong = notPrivate(status)) {
        cannot("is not the user's alone: " + *wrong);
    }
    return opened;
}

bool exists(const UniqueDescriptor& folder, const std::string& name) {
    struct stat status {};
    return ::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

/// A kept file: the database it is for, and each change of its writes as a row of `keptChange`, its values in
/// columns of their own, as many as the widest table has, which earlier versions wrote and later ones still take.
constexpr std::size_t valuesPerChange = 6;
constexpr const char* schema = R"sql(
CREATE TABLE "keptFor" ("database" TEXT NOT NULL);
CREATE TABLE "keptChange" ("write" INTEGER NOT NULL, "kind" INTEGER NOT NULL, "table" TEXT NOT NULL,
    "columns" INTEGER NOT NULL, "v0", "v1", "v2", "v3", "v4", "v5");
)sql";

/// The database the kept file `name` names, and its writes, oldest first; throws what keeps them from being read.
/// Each is taken as made on the history the file holds: a chat an earlier session began before it could read the
/// file is a chat of its own, with what was asked in it, not one to join to the file's.
std::pair<std::string, std::vector<LogEntry>> readKept(const UniqueDescriptor& folder, const std::string& name) {
    const auto kept = Database::openUnconfigured(inFolder(folder.get(), name), Database::OpenMode::readOnly);
    const auto named = kept->fetchAll(R"(SELECT "database" FROM "keptFor")");
    if (named.size() != 1) {
        fail(SQLITE_CORRUPT, "it names no one database");
    }
    std::vector<LogEntry> entries;
    std::optional<std::int64_t> write;
    for (const auto& row : kept->fetchAll(R"(SELECT * FROM "keptChange" ORDER BY rowid)")) {
        if (const auto of = row.decode<std::int64_t>("write"); std::exchange(write, of) != of) {
            entries.emplace_back();
        }
        const auto table = std::ranges::find(chatTables, row.decode<std::string>("table"), &ChatTable::name);
        Change change{static_cast<Change::Kind>(row.decode<std::int64_t>("kind")),
                      static_cast<std::uint8_t>(table - std::ranges::begin(chatTables)),
                      static_cast<std::uint32_t>(row.decode<std::int64_t>("columns")),
                      {}};
        for (std::size_t n = 4; n < row.count() && std::cmp_less(n - 4, std::popcount(change.columns)); ++n) {
            change.values.push_back(row[n]);
        }
        if (!change.isWellFormed()) {
            fail(SQLITE_CORRUPT, "a kept write is not one of the chat database");
        }
        entries.back().write.push_back(std::move(change));
    }
    return {named.front().decode<std::string>("database"), std::move(entries)};
}

/// Writes `entries`, kept for `database`, whole into the new file `name` in `folder`, or fails and leaves none.
void writeKept(const UniqueDescriptor& folder, const std::string& name, const std::string& database,
               const std::vector<LogEntry>& entries) {
    const std::string partial = name + ".partial";
    ::unlinkat(folder.get(), partial.c_str(), 0);
    const UniqueDescriptor made(
        ::openat(folder.get(), partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    try {
        if (!made.isValid() || ::fchmod(made.get(), 0600) != 0) {
            throw std::system_error(errno, std::generic_category(), "cannot be made");
        }
        const auto kept = Database::open(inFolder(folder.get(), partial));
        kept->execute("PRAGMA journal_mode = OFF");
        kept->inWriteTransaction([&](Database& db) {
            db.execute(schema);
            db.execute(R"(INSERT INTO "keptFor" VALUES (?))", {database});
            for (std::size_t n = 0; n < entries.size(); ++n) {
                for (const Change& change : entries[n].write) {
                    Platform::SQLite::StatementArguments row = {
                        static_cast<std::int64_t>(n), static_cast<std::int64_t>(change.kind),
                        std::string(chatTables[change.table].name), static_cast<std::int64_t>(change.columns)};
                    row.insert(row.end(), change.values.begin(), change.values.end());
                    row.resize(4 + valuesPerChange);
                    db.execute(R"(INSERT INTO "keptChange" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?))", row);
                }
            }
        });
        if (::renameat(folder.get(), partial.c_str(), folder.get(), name.c_str()) != 0) {
            throw std::system_error(errno, std::generic_category(), "cannot be put in place");
        }
    } catch (...) {
        ::unlinkat(folder.get(), partial.c_str(), 0);
        throw;
    }
}

} // namespace

KeptWrites KeptWrites::find(const std::filesystem::path& database) {
    KeptWrites kept;
    std::error_code ignored;
    kept.database_ = std::filesystem::absolute(database, ignored).lexically_normal().string();
    const std::filesystem::path state = Platform::Foundation::UserFolders::current().stateHome() / "RuvoChat";
    const auto stateDevice = nearestFolderDevice(state);
    const bool stateApart = stateDevice && stateDevice != nearestFolderDevice(database.parent_path());
    if (stateApart) {
        kept.places_.emplace_back(state, false);
    }
    struct stat status {};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || *runtime != '/') {
        kept.why_ = "XDG_RUNTIME_DIR is not set";
    } else if (const auto wrong = ::lstat(runtime, &status) != 0 ? "it cannot be looked at (" + systemError() + ")"
                                                                 : notPrivate(status)) {
        kept.why_ = "XDG_RUNTIME_DIR " + std::string(runtime) + " is not the user's alone: " + *wrong;
    } else {
        kept.places_.emplace_back(std::filesystem::path(runtime) / "RuvoChat", false);
    }
    if (!stateDevice) {
        kept.why_ += "; " + state.string() + " cannot be looked at";
    } else if (!stateApart) {
        kept.places_.emplace_back(state, true);
    }
    return kept;
}

KeptWrites::Taken KeptWrites::take(bool onDatabasesFileSystem) {
    // The kept files are this process's own, in folders it opened itself, whatever reaches the database's file.
    const Platform::Foundation::FileServant::Use direct(nullptr);
    Taken taken;
    for (const auto& [place, onDatabases] : places_) {
        if (onDatabases != onDatabasesFileSystem) {
            continue;
        }
        UniqueDescriptor folder;
        try {
            folder = openFolder(place, false);
        } catch (...) {
            continue; // nothing was kept where nothing may be kept
        }
        for (int n = 1; exists(folder, keptName(database_, n)); ++n) {
            const std::string name = keptName(database_, n);
            try {
                auto [database, entries] = readKept(folder, name);
                if (database == database_) { // else another database's, whose name happens to be this one's
                    taken_.emplace_back(place / name, entries.size());
                    std::ranges::move(entries, std::back_inserter(taken.entries));
                }
            } catch (...) {
                const std::string why = ": " + Platform::Core::describe(std::current_exception());
                std::string line =
                    "The writes kept for the database file " + database_ + " in " + (place / name).string();
                try {
                    line += " cannot be read; they are set aside as " +
                            (place / setAside(inFolder(folder.get(), name)).filename()).string();
                } catch (...) {
                    line += " cannot be read nor set aside; they are left where they are";
                }
                taken.lines.push_back(line + why);
            }
        }
    }
    return taken;
}

std::expected<std::filesystem::path, std::string> KeptWrites::keep(const std::vector<LogEntry>& entries,
                                                                   bool databaseAnswers) {
    std::string why = why_;
    for (const auto& [place, onDatabases] : places_) {
        if (onDatabases && !databaseAnswers) {
            why += "; " + place.string() + " is on the database's file system, which did not answer";
            continue;
        }
        try {
            const UniqueDescriptor folder = openFolder(place, true);
            // The first name free, or one this session took: a kept file it did not take (another copy's of this
            // database, another database's, one unreadable) holds writes of its own and is left as it is.
            const auto free = [&](const std::string& name) {
                return !exists(folder, name) ||
                       std::ranges::any_of(taken_, [&](const auto& file) { return file.first == place / name; });
            };
            int n = 1;
            while (!free(keptName(database_, n))) {
                ++n;
            }
            const std::filesystem::path written = place / keptName(database_, n);
            writeKept(folder, written.filename(), database_, entries);
            std::erase_if(taken_, [&](const auto& earlier) { return earlier.first == written; });
            (void)removeTaken();
            taken_ = {{written, entries.size()}};
            return written;
        } catch (...) {
            why += "; " + (place / keptName(database_, 1)).string() +
                   " cannot be written: " + Platform::Core::describe(std::current_exception());
        }
    }
    return std::unexpected(why.starts_with("; ") ? why.substr(2) : why);
}

std::vector<std::string> KeptWrites::removeTaken() {
    const Platform::Foundation::FileServant::Use direct(nullptr);
    std::vector<std::string> lines;
    for (const auto& [path, writes] : std::exchange(taken_, {})) {
        lines.push_back("Took the " + std::to_string(writes) + " writes kept in " + path.string() +
                        " into the database file " + database_);
        try {
            if (::unlinkat(openFolder(path.parent_path(), false).get(), path.filename().c_str(), 0) != 0 &&
                errno != ENOENT) {
                throw std::system_error(errno, std::generic_category());
            }
        } catch (...) {
            lines.back() +=
                "; the kept file cannot be removed (" + Platform::Core::describe(std::current_exception()) + ")";
        }
    }
    return lines;
}

} // namespace RuvoPersistence::Store
