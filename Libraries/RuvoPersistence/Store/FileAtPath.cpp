/*
 * Looks at and moves files around a database path: sets a damaged database aside with its
 * companions, finds which device a folder is or would be on, explains a read-only open, shortens a
 * path too long for SQLite and identifies the file at a path. Most calls go through `ServedFiles`;
 * the folder descriptor for long paths is opened directly, which happens just when the thread has
 * no servant.
 */
#include <RuvoPersistence/Store/FileAtPath.hpp>

#include <Platform/Foundation/FileServant.hpp>
#include <Platform/ProcessIdentity/UniqueDescriptor.hpp>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace RuvoPersistence::Store {

using Platform::Foundation::FileServant;
namespace ServedFiles = Platform::Foundation::ServedFiles;

namespace {

/// The longest path SQLite's file system opens, its journal's suffix included.
constexpr std::size_t sqlitePathLimit = 512;

constexpr std::string_view companionSuffixes[] = {journalSuffix, "-wal", "-shm"};

// Appends to the whole name, extension included: "chat.sqlite" gives "chat.sqlite-wal".
std::filesystem::path companion(const std::filesystem::path& path, std::string_view suffix) {
    return std::filesystem::path(path.string() + std::string(suffix));
}

/// Whether anything stands at `path`, a link not followed.
bool stands(const std::filesystem::path& path) {
    struct stat status {};
    return ServedFiles::lstat(path.c_str(), &status) == 0;
}

/// Moves `from` to `to`, failing rather than replacing a file already there, but on a file system that cannot refuse
/// to replace, where the name was found free just before.
void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // EINVAL and ENOSYS mean that the no-replace flag is not supported, and lead to a plain
    // rename. Another error, such as EEXIST, throws at once.
    if (ServedFiles::rename(from.c_str(), to.c_str(), RENAME_NOREPLACE) != 0 &&
        ((errno != EINVAL && errno != ENOSYS) || ServedFiles::rename(from.c_str(), to.c_str()) != 0)) {
        throw std::filesystem::filesystem_error("cannot set the damaged database aside", from, to,
                                                std::error_code(errno, std::generic_category()));
    }
}

} // namespace

std::filesystem::path setAside(const std::filesystem::path& path) {
    std::filesystem::path aside;
    // For "chat.sqlite" the first try is "chat.damaged-1.sqlite". If that stands, or just its
    // "-wal" does, the next is "chat.damaged-2.sqlite", so that the file and its companions can
    // share one number.
    for (int n = 1;; ++n) {
        aside =
            path.parent_path() / (path.stem().string() + ".damaged-" + std::to_string(n) + path.extension().string());
        if (!stands(aside) && std::ranges::none_of(companionSuffixes, [&](std::string_view suffix) {
                return stands(companion(aside, suffix));
            })) {
            break;
        }
    }
    for (const auto suffix : companionSuffixes) {
        if (stands(companion(path, suffix))) {
            moveWithoutReplacing(companion(path, suffix), companion(aside, suffix));
        }
    }
    moveWithoutReplacing(path, aside);
    return aside;
}

std::optional<std::uintmax_t> nearestFolderDevice(std::filesystem::path folder) {
    for (;;) {
        struct stat status {};
        if (ServedFiles::stat(folder.c_str(), &status) == 0) {
            return static_cast<std::uintmax_t>(status.st_dev);
        }
        // Climbs only past what does not exist: with just "/a" there, "/a/b/c" gives the device of
        // "/a". Another error, such as EACCES, ends the search, as does a path with nothing left
        // to strip, since the parent of "/" is "/" again.
        if ((errno != ENOENT && errno != ENOTDIR) || !folder.has_relative_path()) {
            return std::nullopt;
        }
        folder = folder.parent_path();
    }
}

std::string whyReadOnly(const std::filesystem::path& path) {
    struct statfs volume {};
    // Asked first, because on a read-only mount the access check below would fail too and give a
    // less exact reason.
    if (ServedFiles::statfs(path.c_str(), &volume) == 0 && (volume.f_flags & ST_RDONLY) != 0) {
        return "read-only file system";
    }
    if (ServedFiles::access(path.c_str(), W_OK) != 0) {
        return errno == EACCES ? "read-only file" : std::generic_category().message(errno);
    }
    // SQLite creates its journal beside the database, so a writable file in an unwritable folder
    // is not enough.
    if (ServedFiles::access(path.parent_path().c_str(), W_OK) != 0) {
        return "its folder cannot be written";
    }
    return "opened read-only";
}

std::pair<std::string, std::shared_ptr<const void>> sqliteName(const std::filesystem::path& path) {
    // A servant's file system takes any path the system does.
    if (path.native().size() + journalSuffix.size() <= sqlitePathLimit || FileServant::current() != nullptr) {
        // "-journal" takes 8 of the 512 bytes, so a path of up to 504 is used as it is and needs
        // nothing kept alive.
        return {path.native(), nullptr};
    }
    auto folder = std::make_shared<Platform::ProcessIdentity::UniqueDescriptor>(
        ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder->isValid()) {
        throw std::filesystem::filesystem_error("cannot open the folder of a database path too long for SQLite",
                                                path.parent_path(), std::error_code(errno, std::generic_category()));
    }
    // The name goes through the descriptor's number, so the caller must hold the returned pointer
    // for as long as the name is in use.
    return {inFolder(folder->get(), path.filename()), folder};
}

PathStatus lookAt(const std::filesystem::path& path) {
    struct stat status {};
    if (ServedFiles::stat(path.c_str(), &status) != 0) {
        // Copied at once, before a later call can change errno. ENOTDIR counts as missing too: a
        // path leading through a plain file names nothing.
        const int error = errno;
        return {std::nullopt, error == ENOENT || error == ENOTDIR, error};
    }
    return {FileIdentity{static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino)}, false,
            0};
}

// Descriptor 7 and "chat.sqlite" give "/proc/self/fd/7/chat.sqlite", which has meaning only within
// this process and while 7 stays open.
std::string inFolder(int folder, const std::string& name) {
    return "/proc/self/fd/" + std::to_string(folder) + "/" + name;
}

} // namespace RuvoPersistence::Store
