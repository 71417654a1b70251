#include <RuvoPersistence/DataFolderLock.hpp>

#include <Platform/Foundation/FileServant.hpp>
#include <Platform/Foundation/PrivateFolder.hpp>
#include <Platform/ProcessIdentity/UniqueDescriptor.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RuvoPersistence {

namespace ServedFiles = Platform::Foundation::ServedFiles;
using Platform::ProcessIdentity::UniqueDescriptor;

namespace {

/// What failed on `path`, with the error a call just set.
std::string failure(const char* what, const std::filesystem::path& path, int error) {
    return std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(error);
}

/// The pid in a held lock file: only a whole line, as the holder may be writing it still.
std::optional<pid_t> holderIn(int file) {
    char text[24];
    ssize_t count;
    while ((count = ::pread(file, text, sizeof text, 0)) < 0 && errno == EINTR) {
    }
    if (count < 2 || text[count - 1] != '\n') {
        return std::nullopt;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(text, text + count - 1, pid);
    if (error != std::errc() || end != text + count - 1 || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

/// The name of the user `uid`, with the number: "ruvo (uid 1000)", or "uid 1000" where it has no name.
std::string userNamed(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    const std::string number = "uid " + std::to_string(uid);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name) {
        return std::string(found->pw_name) + " (" + number + ")";
    }
    return number;
}

/// A mode as the system's tools write it: "0775".
std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

constexpr mode_t othersWrite = S_IWGRP | S_IWOTH;

/// Why the folder `folder` names, whose status is `status`, is not the user's alone: owned by another user than
/// them or root, or writable by others; none when it is theirs. Root, who may read every file anyway, can own it (an
/// administrator's folder holding the user's file), as a secure shell lets root own a key folder.
std::optional<std::string> notTheUsers(const std::filesystem::path& folder, const struct stat& status) {
    const uid_t user = ::geteuid();
    if ((status.st_uid == user || status.st_uid == 0) && (status.st_mode & othersWrite) == 0) {
        return std::nullopt;
    }
    std::string named = folder.string();
    struct stat link {};
    if (ServedFiles::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char target[PATH_MAX];
        const ssize_t length = ServedFiles::readlink(folder.c_str(), target, sizeof target);
        named += " (a link to " + (length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?") + ")";
    }
    return "the chat folder " + named + " is owned by " + userNamed(status.st_uid) + " at mode " +
           modeText(status.st_mode) + "; only a folder that " + userNamed(user) +
           " or root owns and no one else may write in is used";
}

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

Identity identityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

/// The lock of one folder: the locked file, open, and the folder it lies in.
struct FolderLock {
    UniqueDescriptor file;
    Identity folder;
    UniqueDescriptor heldFolder; // the folder itself, locked too where its file system allows
};

/// Takes `name` out of the way in the folder `dir`: removed, or, a folder with something in it, renamed to the first
/// free "<name>.aside-<n>" so that nothing in it is lost.
std::optional<std::string> clearName(int dir, const char* name, const std::filesystem::path& path) {
    if (::unlinkat(dir, name, 0) == 0 || errno == ENOENT) {
        return std::nullopt;
    }
    if ((errno == EISDIR || errno == EPERM) && ::unlinkat(dir, name, AT_REMOVEDIR) == 0) {
        return std::nullopt;
    }
    if (errno == ENOTEMPTY || errno == EEXIST) {
        for (int n = 1; n < 1000; ++n) {
            const std::string aside = std::string(name) + ".aside-" + std::to_string(n);
            if (::renameat2(dir, name, dir, aside.c_str(), RENAME_NOREPLACE) == 0) {
                return std::nullopt;
            }
            if (errno != EEXIST) {
                break;
            }
        }
    }
    return failure("replace", path, errno);
}

/// Opens the lock file in the folder `dir` without following a link or waiting on a FIFO. A file of the user's own is
/// never replaced, as a running copy may hold it: one at a mode that keeps them out is set back to 0600. Anything
/// else at its name (a link, a FIFO, a folder, another user's file) is replaced by a fresh file. Answers the
/// descriptor and whether it may be written.
std::expected<std::pair<UniqueDescriptor, bool>, std::string> openLockFile(int dir, const std::filesystem::path& path) {
    const char* const name = DataFolderLock::fileName;
    constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; attempt < 8; ++attempt) {
        struct stat found {};
        const bool exists = ::fstatat(dir, name, &found, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists && (!S_ISREG(found.st_mode) || found.st_uid != ::geteuid())) {
            if (auto failed = clearName(dir, name, path)) {
                return std::unexpected(*failed);
            }
            continue;
        }
        bool writable = true;
        UniqueDescriptor file(::openat(dir, name, O_RDWR | O_CREAT | flags, 0600));
        if (!file.isValid()) {
            int error = errno;
            // A lock file its user may only read holds the folder all the same: the lock needs no writing.
            if (error == EACCES || error == EROFS) {
                writable = false;
                file = UniqueDescriptor(::openat(dir, name, O_RDONLY | flags));
                // No file to read is no cause of its own: the folder refused to make one.
                error = file.isValid() ? 0 : errno == ENOENT ? error : errno;
            }
            if (!file.isValid()) {
                struct stat now {};
                const bool present = ::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) == 0;
                if (present && S_ISREG(now.st_mode) && now.st_uid == ::geteuid()) {
                    if (error != EACCES) {
                        return std::unexpected(failure("open", path, error));
                    }
                    // The user's own at a mode that keeps them out (000), which a running copy may hold: set back,
                    // as the folder's mode is, and then locked.
                    if (::fchmodat(dir, name, 0600, 0) != 0) {
                        return std::unexpected(failure("set the mode of", path, errno));
                    }
                    continue;
                }
                // Something else put there since the look: looked at again.
                if (present) {
                    continue;
                }
                return std::unexpected(failure("open", path, error));
            }
        }
        struct stat opened {};
        if (::fstat(file.get(), &opened) != 0) {
            return std::unexpected(failure("look at", path, errno));
        }
        if (!S_ISREG(opened.st_mode)) {
            file.reset();
            if (auto failed = clearName(dir, name, path)) {
                return std::unexpected(*failed);
            }
            continue;
        }
        return std::pair(std::move(file), writable);
    }
    return std::unexpected("cannot open " + path.string() + ": it keeps changing");
}

/// Locks the folder at `folder` (a link in its place followed), made when missing.
std::expected<FolderLock, DataFolderLock::Refusal> lockFolder(const std::filesystem::path& folder) {
    if (const auto parent = folder.parent_path(); !parent.empty()) {
        try {
            Platform::Foundation::makePrivateFolders(parent);
        } catch (const std::filesystem::filesystem_error& error) {
            return std::unexpected("cannot make " + error.path1().string() + ": " + error.code().message());
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(failure("make", folder, errno));
    }
    (void)DataFolderLock::restoreFolderMode(folder);
    const UniqueDescriptor dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat folderStatus {};
    if (!dir.isValid() || ::fstat(dir.get(), &folderStatus) != 0) {
        return std::unexpected(failure("open", folder, errno));
    }
    // Looked at on the folder opened, so that what is refused is what would be held.
    if (auto why = notTheUsers(folder, folderStatus)) {
        return std::unexpected(DataFolderLock::NotTheUsers{std::move(*why)});
    }
    // The folder is locked as well as its file: a copy whose file was replaced under it (by a FIFO, a link or
    // another file) still holds the folder. Where the folder cannot be opened or locked, the file alone holds it.
    UniqueDescriptor heldFolder(::openat(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    bool folderInUse = false;
    if (heldFolder.isValid()) {
        int locked;
        while ((locked = ::flock(heldFolder.get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        folderInUse = locked != 0 && errno == EWOULDBLOCK;
    }
    const auto path = folder / DataFolderLock::fileName;
    for (int attempt = 0; attempt < 8; ++attempt) {
        auto opened = openLockFile(dir.get(), path);
        if (!opened) {
            return std::unexpected(opened.error());
        }
        auto& [file, writable] = *opened;
        while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                return std::unexpected(DataFolderLock::InUse{holderIn(file.get())});
            }
            if (errno != EINTR) {
                return std::unexpected(failure("lock", path, errno));
            }
        }
        // Another start may have replaced the file between its opening and its lock: only the file at the name
        // holds the folder.
        struct stat locked {};
        struct stat named {};
        if (::fstat(file.get(), &locked) != 0 ||
            ::fstatat(dir.get(), DataFolderLock::fileName, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            identityOf(locked) != identityOf(named)) {
            continue;
        }
        if (folderInUse) {
            // The file at the name is not the one the running copy holds: it is left as it is.
            return std::unexpected(DataFolderLock::InUse{holderIn(file.get())});
        }
        // The file may be left by a holder that ended: its pid goes, or a later start would name that holder. A
        // file of the user's own that they may only read is set back to 0600 to take it; the lock stays on the
        // descriptor that holds it. One that cannot be written keeps what it holds.
        UniqueDescriptor writer;
        if (!writable && ::fchmod(file.get(), 0600) == 0) {
            writer = UniqueDescriptor(
                ::openat(dir.get(), DataFolderLock::fileName, O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        }
        const int target = writable ? file.get() : writer.get();
        const auto line = std::to_string(::getpid()) + "\n";
        if (target >= 0 && (::ftruncate(target, 0) != 0 ||
                            ::pwrite(target, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size()))) {
            // The folder is held all the same; a start that finds it in use names no pid.
        }
        return FolderLock{std::move(file), identityOf(folderStatus), std::move(heldFolder)};
    }
    return std::unexpected("cannot lock " + path.string() + ": it keeps changing");
}

std::string comparable(const std::filesystem::path& folder) {
    return folder.lexically_normal().string();
}

} // namespace

struct DataFolderLock::Held {
    std::string path;
    FolderLock lock; // guarded by the registry's lock once registered
};

struct DataFolderLock::Registry {
    std::mutex lock;
    std::vector<std::weak_ptr<Held>> held; // guarded by lock
};

DataFolderLock::Registry& DataFolderLock::registry() {
    static Registry shared;
    return shared;
}

DataFolderLock::DataFolderLock(std::shared_ptr<Held> held) : held_(std::move(held)) {}
DataFolderLock::DataFolderLock(DataFolderLock&&) noexcept = default;
DataFolderLock& DataFolderLock::operator=(DataFolderLock&&) noexcept = default;

DataFolderLock::~DataFolderLock() {
    if (!held_) {
        return;
    }
    Registry& shared = registry();
    const std::lock_guard guard(shared.lock);
    std::erase_if(shared.held, [this](const std::weak_ptr<Held>& each) {
        const auto held = each.lock();
        return !held || held == held_;
    });
    held_.reset();
}

std::expected<DataFolderLock, DataFolderLock::Refusal> DataFolderLock::take(const std::filesystem::path& folder) {
    auto locked = lockFolder(folder);
    if (!locked) {
        return std::unexpected(locked.error());
    }
    auto held = std::make_shared<Held>(Held{comparable(folder), std::move(*locked)});
    Registry& shared = registry();
    const std::lock_guard guard(shared.lock);
    shared.held.push_back(held);
    return DataFolderLock(std::move(held));
}

std::optional<std::string> DataFolderLock::beforeWritingIn(const std::filesystem::path& folder) {
    // A folder not made yet is made at 0700 by whoever writes in it.
    struct stat found {};
    if (ServedFiles::stat(folder.c_str(), &found) == 0) {
        if (auto why = notTheUsers(folder, found)) {
            return why;
        }
    }
    Registry& shared = registry();
    const std::lock_guard guard(shared.lock);
    const std::string path = comparable(folder);
    std::shared_ptr<Held> held;
    for (const auto& each : shared.held) {
        if (auto candidate = each.lock(); candidate && candidate->path == path) {
            held = std::move(candidate);
            break;
        }
    }
    if (!held) {
        return std::nullopt;
    }
    struct stat status {};
    if (ServedFiles::stat(folder.c_str(), &status) != 0) {
        return failure("look at", folder, errno);
    }
    if (identityOf(status) == held->lock.folder) {
        return std::nullopt;
    }
    auto locked = lockFolder(folder);
    if (!locked) {
        if (const auto* inUse = std::get_if<InUse>(&locked.error())) {
            return "another copy of the program" +
                   (inUse->holder ? " (pid " + std::to_string(*inUse->holder) + ")" : std::string()) +
                   " holds the chat folder " + folder.string();
        }
        if (const auto* notTheUsers = std::get_if<NotTheUsers>(&locked.error())) {
            return notTheUsers->why;
        }
        return std::get<std::string>(locked.error());
    }
    // The folder held until now is no longer where the chats are written.
    held->lock = std::move(*locked);
    return std::nullopt;
}

std::optional<std::string> DataFolderLock::restoreFolderMode(const std::filesystem::path& folder) {
    struct stat status {};
    if (ServedFiles::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & othersWrite) != 0 || (status.st_mode & 07777) == 0700) {
        return std::nullopt;
    }
    if (ServedFiles::chmod(folder.c_str(), 0700) != 0) {
        return std::generic_category().message(errno);
    }
    return std::nullopt;
}

} // namespace RuvoPersistence
