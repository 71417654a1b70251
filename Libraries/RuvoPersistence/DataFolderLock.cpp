#include <RuvoPersistence/DataFolderLock.hpp>

#include <Platform/Foundation/FileServant.hpp>
#include <Platform/Foundation/PrivateFolder.hpp>
#include <Platform/ProcessIdentity/UniqueDescriptor.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace RuvoPersistence {

namespace ServedFiles = Platform::Foundation::ServedFiles;
using Platform::Foundation::FileServant;
using Platform::ProcessIdentity::UniqueDescriptor;

namespace {

/// What failed on `path`, with the error a call just set.
std::string failure(const char* what, const std::filesystem::path& path, int error) {
    return std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(error);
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

/// Whether `owner` may own what leads to the user's chats: the user, or root, who may read every file anyway (an
/// administrator's folder or link holding the user's file), as a secure shell lets root own a key folder.
bool trusted(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

/// The target of the link at `path`, or "?".
std::string linkTarget(const std::filesystem::path& path) {
    char target[PATH_MAX];
    const ssize_t length = ServedFiles::readlink(path.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?";
}

/// Why the links that `folder` leads through are not followed: one that another user than the user or root owns,
/// who could point it anywhere, at a folder of the user's own too; none when every one is theirs.
std::optional<std::string> notTheUsersLink(const std::filesystem::path& folder, const DataFolderLock::Calls& calls) {
    const auto lookAt = calls.lookAtLink ? calls.lookAtLink : ServedFiles::lstat;
    std::filesystem::path at = folder;
    // As many links as the system follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (lookAt(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return std::nullopt;
        }
        const auto target = linkTarget(at);
        if (!trusted(status.st_uid)) {
            const std::string named = at == folder ? "is a link" : "leads through " + at.string() + ", a link";
            return "the chat folder " + folder.string() + " " + named + " to " + target + " owned by " +
                   userNamed(status.st_uid) + "; only a link that " + userNamed(::geteuid()) +
                   " or root owns is followed";
        }
        at = at.parent_path() / target;
    }
    return std::nullopt;
}

/// Why the folder `folder` names, whose status is `status`, is not the user's alone: reached through another user's
/// link, owned by another user than them or root, or writable by others; none when it is theirs.
std::optional<std::string> notTheUsers(const std::filesystem::path& folder, const struct stat& status,
                                       const DataFolderLock::Calls& calls) {
    if (auto link = notTheUsersLink(folder, calls)) {
        return link;
    }
    if (trusted(status.st_uid) && (status.st_mode & othersWrite) == 0) {
        return std::nullopt;
    }
    std::string named = folder.string();
    struct stat link {};
    if (ServedFiles::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        named += " (a link to " + linkTarget(folder) + ")";
    }
    return "the chat folder " + named + " is owned by " + userNamed(status.st_uid) + " at mode " +
           modeText(status.st_mode) + "; only a folder that " + userNamed(::geteuid()) +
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

/// This machine as a lock file names it: its host name and the kernel's id of its boot.
struct Machine {
    std::string host;
    std::string boot;

    static Machine current() {
        Machine here;
        struct utsname names {};
        here.host = ::uname(&names) == 0 ? names.nodename : "";
        // The lock's text is one line: a name the administrator gave a line break or nothing would not read back.
        std::ranges::replace_if(
            here.host, [](char each) { return each == '\n' || each == '\r'; }, '?');
        if (here.host.empty()) {
            here.host = "?";
        }
        std::ifstream("/proc/sys/kernel/random/boot_id") >> here.boot;
        if (here.boot.empty()) {
            here.boot = "-";
        }
        return here;
    }
};

/// The copy a lock file names. Earlier versions wrote the pid alone, on this machine.
struct Named {
    pid_t pid = 0;
    std::optional<Machine> machine;
};

/// The lock file's text for this copy: "<pid> <boot> <host>\n", in one write.
std::string lockText(const Machine& here) {
    return std::to_string(::getpid()) + " " + here.boot + " " + here.host + "\n";
}

/// The copy that `text` names: only a whole line, as its copy may be writing it still.
std::optional<Named> namedBy(std::string_view text) {
    if (text.size() < 2 || text.back() != '\n' || text.find('\n') != text.size() - 1) {
        return std::nullopt;
    }
    text.remove_suffix(1);
    const auto pidEnd = std::min(text.find(' '), text.size());
    Named named;
    const auto [end, error] = std::from_chars(text.data(), text.data() + pidEnd, named.pid);
    if (error != std::errc() || end != text.data() + pidEnd || named.pid <= 0) {
        return std::nullopt;
    }
    if (pidEnd == text.size()) {
        return named;
    }
    const auto rest = text.substr(pidEnd + 1);
    const auto bootEnd = rest.find(' ');
    if (bootEnd == 0 || bootEnd == std::string_view::npos || bootEnd + 1 == rest.size()) {
        return std::nullopt;
    }
    named.machine = Machine{std::string(rest.substr(bootEnd + 1)), std::string(rest.substr(0, bootEnd))};
    return named;
}

bool runs(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

/// The process of this machine that holds the kernel's lock (`flock`) on the file whose status is `status`, by the
/// kernel's own table of locks; none where none holds it or the table does not say.
std::optional<pid_t> localHolder(const struct stat& status) {
    std::ifstream table("/proc/locks");
    std::string line;
    while (std::getline(table, line)) {
        // "1: FLOCK  ADVISORY  WRITE 4242 fe:01:1234 0 EOF"; a waiter's line has "->" after the number.
        char kind[16] = {};
        long pid = 0;
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long inode = 0;
        if (std::sscanf(line.c_str(), "%*d: %15s %*s %*s %ld %x:%x:%lu", kind, &pid, &major, &minor, &inode) == 5 &&
            std::strcmp(kind, "FLOCK") == 0 && pid > 0 && inode == status.st_ino && major == ::major(status.st_dev) &&
            minor == ::minor(status.st_dev)) {
            return static_cast<pid_t>(pid);
        }
    }
    return std::nullopt;
}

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

/// What stands at a name in the folder, as a claim of it sees it.
struct Found {
    enum class Kind { nothing, notALock, lock };
    Kind kind = Kind::nothing;
    /// A lock's first bytes.
    std::string text;
    struct stat status {};
    /// The process of this machine that holds the kernel's lock on a lock, read while the file is open: the table
    /// names a file by its inode, which another file may have once this one is gone and closed.
    std::optional<pid_t> holder;

    [[nodiscard]] bool sameAs(const Found& other) const { return kind == other.kind && text == other.text; }
};

constexpr int noFollow = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

/// Looks at `name` in the folder `dir` without following a link or waiting on a FIFO. A file of the user's own at a
/// mode that keeps them out (000) is set back to 0600 to be read.
std::expected<Found, std::string> lookAt(int dir, const char* name, const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        Found found;
        if (::fstatat(dir, name, &found.status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                return found;
            }
            return std::unexpected(failure("look at", path, errno));
        }
        if (!S_ISREG(found.status.st_mode) || found.status.st_uid != ::geteuid()) {
            found.kind = Found::Kind::notALock;
            return found;
        }
        const UniqueDescriptor file(::openat(dir, name, O_RDONLY | noFollow));
        if (!file.isValid()) {
            const int error = errno;
            if (error == EACCES && ::fchmodat(dir, name, 0600, 0) != 0) {
                return std::unexpected(failure("set the mode of", path, errno));
            }
            // Gone since the look, which a network file system's cache may not know yet.
            if (error == ENOENT) {
                return Found{};
            }
            // Set back, or something else put there since the look: looked at again.
            if (error == EACCES || error == ELOOP || error == ENXIO) {
                continue;
            }
            return std::unexpected(failure("open", path, error));
        }
        if (::fstat(file.get(), &found.status) != 0) {
            return std::unexpected(failure("look at", path, errno));
        }
        if (!S_ISREG(found.status.st_mode)) {
            continue;
        }
        char text[256];
        ssize_t count;
        while ((count = ::pread(file.get(), text, sizeof text, 0)) < 0 && errno == EINTR) {
        }
        if (count < 0) {
            return std::unexpected(failure("read", path, errno));
        }
        found.kind = Found::Kind::lock;
        found.text.assign(text, static_cast<std::size_t>(count));
        found.holder = localHolder(found.status);
        return found;
    }
    return std::unexpected("cannot look at " + path.string() + ": it keeps changing");
}

/// How long a copy may take from making its lock file to having written it: one that names no copy for longer, by
/// the clock of the file system that holds it, was left by a copy that ended meanwhile.
constexpr auto writingBound = std::chrono::seconds(10);

/// A take of the folder: this machine, the line its lock file holds and the calls it makes.
struct Claim {
    int dir;
    std::filesystem::path folder;
    Machine here;
    std::string line;
    DataFolderLock::Calls calls;
    /// This copy holds the folder where it was before: a line naming this very copy is its own.
    bool moving = false;
};

/// What a claim makes of what stands at a name: a copy holds it, it may be replaced, or it names no copy yet.
struct Verdict {
    enum class Kind { held, replaceable, unnamed };
    Kind kind;
    DataFolderLock::InUse inUse;
};

Verdict judge(const Found& found, const Claim& claim, const std::filesystem::path& path) {
    using Kind = Verdict::Kind;
    if (found.kind == Found::Kind::notALock) {
        return {Kind::replaceable, {}};
    }
    // A copy of this machine that holds the kernel's lock on it, whatever the file says.
    if (found.holder) {
        return {Kind::held, {found.holder, std::nullopt, std::nullopt}};
    }
    const auto named = namedBy(found.text);
    if (!named) {
        return {Kind::unnamed, {std::nullopt, std::nullopt, path}};
    }
    if (named->machine && named->machine->host != claim.here.host) {
        return {Kind::held, {named->pid, named->machine->host, path}};
    }
    // A mount of the folder made again (its file system's server came back) shows the line this copy wrote there.
    const bool own =
        claim.moving && named->pid == ::getpid() && named->machine && named->machine->boot == claim.here.boot;
    if (own || (named->machine && named->machine->boot != claim.here.boot) || !runs(named->pid)) {
        return {Kind::replaceable, {}};
    }
    return {Kind::held, {named->pid, std::nullopt, std::nullopt}};
}

std::timespec modified(const struct stat& status) {
    return status.st_mtim;
}

/// Whether the file system's clock moved more than `writingBound` from `earlier` to `later`, either way.
bool longApart(const std::timespec& earlier, const std::timespec& later) {
    const auto apart =
        std::chrono::seconds(later.tv_sec - earlier.tv_sec) + std::chrono::nanoseconds(later.tv_nsec - earlier.tv_nsec);
    return apart > writingBound || apart < -writingBound;
}

/// Removes `name` from the folder `dir` while it is the file `file` made there.
void removeOwn(int dir, const char* name, int file) {
    struct stat own {};
    struct stat named {};
    if (::fstat(file, &own) == 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(own) == identityOf(named)) {
        (void)::unlinkat(dir, name, 0);
    }
}

/// How long the end of a lock waits for its lock file's removal.
constexpr auto removalBound = std::chrono::seconds(1);

/// Removes the lock file `name` from the folder `dir` while it is the file `own` names, through a file servant of its
/// own whose calls in the folder are waited for at most `removalBound`: on a network mount that stops answering only
/// the servant's child waits, holding nothing of the program's, and the program ends all the same. The file then
/// names a copy that has ended, which the next start here replaces; so too where no servant or thread is to be had.
void removeOwnThroughAServant(int dir, const char* name, Identity own) noexcept {
    try {
        // Where the folder is now, which this process's kernel keeps for its descriptor without asking the mount.
        char folder[PATH_MAX];
        const auto descriptor = "/proc/self/fd/" + std::to_string(dir);
        const ssize_t length = ::readlink(descriptor.c_str(), folder, sizeof folder);
        if (length <= 0 || length == static_cast<ssize_t>(sizeof folder)) {
            return;
        }
        const auto servant = std::make_shared<FileServant>();
        // Answered once its child runs, which asks nothing of the mount: the bound is the mount's alone, however
        // slowly a loaded machine starts a program.
        struct stat none {};
        (void)servant->fstat(-1, &none);
        if (servant->callsMadeHere()) {
            return;
        }
        std::packaged_task<void()> removal(
            [servant, path = std::string(folder, static_cast<std::size_t>(length)) + "/" + name, own] {
                struct stat named {};
                if (servant->lstat(path.c_str(), &named) == 0 && identityOf(named) == own) {
                    (void)servant->unlink(path.c_str());
                }
            });
        auto removed = removal.get_future();
        std::thread remover(std::move(removal));
        if (removed.wait_for(removalBound) == std::future_status::ready) {
            // The servant then ends here, not beside the program's own end.
            remover.join();
        } else {
            // Left to end with the servant's call, or with the program.
            remover.detach();
        }
    } catch (const std::exception&) {
        // No memory, thread or process for it: the file is left.
    }
}

/// Writes the claim's line in `file` whole, in one call, and on the server before another machine looks; answers the
/// error that stopped it, or 0.
int writeLine(int file, const Claim& claim) {
    if (::fchmod(file, 0600) != 0 ||
        ::pwrite(file, claim.line.data(), claim.line.size(), 0) != static_cast<ssize_t>(claim.line.size()) ||
        ::fsync(file) != 0) {
        return errno;
    }
    return 0;
}

/// A name of its own beside `name`: "<name>.new-<16 hex digits>".
std::string draftName(const std::string& name) {
    // Random, so that no two copies' drafts meet, from any machine; this process's own count where the system has no
    // randomness to give.
    static std::atomic<std::uint64_t> made{0};
    std::uint64_t bits = (static_cast<std::uint64_t>(::getpid()) << 32) + made.fetch_add(1);
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) == static_cast<ssize_t>(sizeof random)) {
        bits = random;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
    return name + ".new-" + hex;
}

/// Makes `name` in the claim's folder by an exclusive create and then writes it, where the file system has no hard
/// links: a start that looks meanwhile finds it naming no copy yet. None where the name is taken.
std::expected<std::optional<UniqueDescriptor>, std::string> createThenWrite(const Claim& claim, const std::string& name,
                                                                            const std::filesystem::path& path) {
    const auto create = claim.calls.createExclusively ? claim.calls.createExclusively
                                                      : [](int dir, const char* at, int flags, mode_t mode) {
                                                            return ::openat(dir, at, flags, mode);
                                                        };
    UniqueDescriptor file(create(claim.dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | noFollow, 0600));
    if (!file.isValid()) {
        // sshfs tells a name its server has as EPERM (SFTP has no word of its own for it).
        if (errno == EEXIST || errno == EPERM) {
            return std::nullopt;
        }
        return std::unexpected(failure("make", path, errno));
    }
    if (const int error = writeLine(file.get(), claim); error != 0) {
        removeOwn(claim.dir, name.c_str(), file.get());
        return std::unexpected(failure("write", path, error));
    }
    return std::optional(std::move(file));
}

/// Makes `name` in the claim's folder holding the claim's line, opened; none where the name is taken. The line is
/// written in a draft of a name of its own, which is then linked to `name`: a link, like an exclusive create, is made
/// on a network file system's server, which refuses a name it has, and the file it makes has its whole line. A link
/// whose answer was lost on the way back (NFS retries it, and is told the name is taken) shows in the draft's link
/// count.
std::expected<std::optional<UniqueDescriptor>, std::string> makeWithLine(const Claim& claim, const std::string& name) {
    const auto path = claim.folder / name;
    const auto draft = draftName(name);
    UniqueDescriptor written(::openat(claim.dir, draft.c_str(), O_RDWR | O_CREAT | O_EXCL | noFollow, 0600));
    if (!written.isValid()) {
        // Named by the lock's name, which is what the user knows: the draft's is its own.
        return std::unexpected(failure("make", path, errno));
    }
    if (const int error = writeLine(written.get(), claim); error != 0) {
        written.reset();
        (void)::unlinkat(claim.dir, draft.c_str(), 0);
        return std::unexpected(failure("write", path, error));
    }
    const auto link = claim.calls.link ? claim.calls.link : [](int dir, const char* from, const char* to) {
        return ::linkat(dir, from, dir, to, 0);
    };
    const bool linked = link(claim.dir, draft.c_str(), name.c_str()) == 0;
    const int error = errno;
    struct stat status {};
    const bool made = linked || (::fstat(written.get(), &status) == 0 && status.st_nlink == 2);
    // Closed before its name goes: a network file system keeps an open file's removed name as a hidden file.
    written.reset();
    (void)::unlinkat(claim.dir, draft.c_str(), 0);
    if (made) {
        UniqueDescriptor file(::openat(claim.dir, name.c_str(), O_RDWR | noFollow));
        if (!file.isValid()) {
            const int openError = errno;
            (void)::unlinkat(claim.dir, name.c_str(), 0);
            return std::unexpected(failure("open", path, openError));
        }
        return std::optional(std::move(file));
    }
    if (error == EEXIST) {
        return std::nullopt;
    }
    // No hard links here (sshfs also says EPERM of a name its server has, which the exclusive create is told too).
    if (error == EPERM || error == ENOSYS || error == EOPNOTSUPP) {
        return createThenWrite(claim, name, path);
    }
    return std::unexpected(failure("make", path, error));
}

constexpr int deepestMarker = 3;

/// Makes `name` in the claim's folder this copy's, holding the claim's line: made where nothing stands at it, else in
/// place of what stands there when that is no lock, a lock whose copy has ended, or one that has named no copy for
/// longer than `writingBound`. Replacers take turns by a marker beside it (`name` + ".replacing"), claimed the same
/// way, so that two of them never both make it: the one that holds the marker looks again before it replaces.
/// `depth` counts the markers this claim is for.
std::expected<UniqueDescriptor, DataFolderLock::Refusal> claimName(const Claim& claim, const std::string& name,
                                                                   int depth) {
    const auto path = claim.folder / name;
    bool unseen = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        auto made = makeWithLine(claim, name);
        if (!made) {
            return std::unexpected(made.error());
        }
        if (*made) {
            return std::move(**made);
        }
        auto found = lookAt(claim.dir, name.c_str(), path);
        if (!found) {
            return std::unexpected(found.error());
        }
        // Gone since, or on the server only, which this machine does not see yet.
        unseen = found->kind == Found::Kind::nothing;
        if (unseen) {
            continue;
        }
        const auto verdict = judge(*found, claim, path);
        if (verdict.kind == Verdict::Kind::held) {
            return std::unexpected(verdict.inUse);
        }
        if (depth == deepestMarker) {
            return std::unexpected("cannot replace " + path.string() + ": its replacers keep ending");
        }
        const std::string markerName = name + ".replacing";
        auto marker = claimName(claim, markerName, depth + 1);
        if (!marker) {
            return marker;
        }
        const auto again = lookAt(claim.dir, name.c_str(), path);
        bool replace = again && again->sameAs(*found);
        if (replace && verdict.kind == Verdict::Kind::unnamed) {
            // Its copy may be writing it still: the marker just made tells the file system's time.
            struct stat now {};
            replace = ::fstat(marker->get(), &now) == 0 && longApart(modified(found->status), modified(now));
            if (!replace) {
                removeOwn(claim.dir, markerName.c_str(), marker->get());
                return std::unexpected(verdict.inUse);
            }
        }
        const auto cleared = replace ? clearName(claim.dir, name.c_str(), path) : std::nullopt;
        removeOwn(claim.dir, markerName.c_str(), marker->get());
        if (cleared) {
            return std::unexpected(*cleared);
        }
    }
    if (unseen) {
        return std::unexpected(DataFolderLock::InUse{std::nullopt, std::nullopt, path});
    }
    return std::unexpected("cannot make " + path.string() + ": it keeps changing");
}

/// The lock of one folder: the folder as opened, locked itself where its file system allows, and the lock file this
/// copy made in it, locked too, which goes with the lock; none where no lock file could be made there.
class FolderLock {
public:
    FolderLock(UniqueDescriptor dir, Identity folder, UniqueDescriptor heldFolder, UniqueDescriptor file, Identity own,
               std::optional<std::string> withoutFile)
        : dir_(std::move(dir)), folder_(folder), heldFolder_(std::move(heldFolder)), file_(std::move(file)), own_(own),
          withoutFile_(std::move(withoutFile)) {}
    FolderLock(FolderLock&&) noexcept = default;
    FolderLock& operator=(FolderLock&& other) noexcept {
        if (this != &other) {
            removeFile();
            dir_ = std::move(other.dir_);
            folder_ = other.folder_;
            heldFolder_ = std::move(other.heldFolder_);
            file_ = std::move(other.file_);
            own_ = other.own_;
            withoutFile_ = std::move(other.withoutFile_);
        }
        return *this;
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // The file goes before the kernel's locks, so that a start on this machine after them finds the folder free.
    ~FolderLock() { removeFile(); }

    [[nodiscard]] const Identity& folder() const { return folder_; }
    /// Why no lock file holds the folder, which the kernel's lock on it alone holds; none where one does.
    [[nodiscard]] const std::optional<std::string>& withoutFile() const { return withoutFile_; }

private:
    void removeFile() {
        if (file_.isValid()) {
            removeOwnThroughAServant(dir_.get(), DataFolderLock::fileName, own_);
            file_.reset();
        }
    }

    UniqueDescriptor dir_;
    Identity folder_;
    UniqueDescriptor heldFolder_;
    UniqueDescriptor file_;
    /// The lock file's, as this copy made it.
    Identity own_;
    std::optional<std::string> withoutFile_;
};

/// Locks the folder at `folder` (a link in its place followed), made when missing.
std::expected<FolderLock, DataFolderLock::Refusal> lockFolder(const std::filesystem::path& folder,
                                                              const DataFolderLock::Calls& calls, bool moving = false) {
    if (const auto parent = folder.parent_path(); !parent.empty()) {
        try {
            Platform::Foundation::makePrivateFolders(parent);
        } catch (const std::filesystem::filesystem_error& error) {
            return std::unexpected("cannot make " + error.path1().string() + ": " + error.code().message());
        }
    }
    // Before anything is done through a link: another user's is not followed, not even to set a mode.
    if (auto why = notTheUsersLink(folder, calls)) {
        return std::unexpected(DataFolderLock::NotTheUsers{std::move(*why)});
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(failure("make", folder, errno));
    }
    (void)DataFolderLock::restoreFolderMode(folder);
    UniqueDescriptor dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat folderStatus {};
    if (!dir.isValid() || ::fstat(dir.get(), &folderStatus) != 0) {
        return std::unexpected(failure("open", folder, errno));
    }
    // Looked at on the folder opened, so that what is refused is what would be held.
    if (auto why = notTheUsers(folder, folderStatus, calls)) {
        return std::unexpected(DataFolderLock::NotTheUsers{std::move(*why)});
    }
    // The folder is locked as well as its file: a copy whose file was replaced under it (by a FIFO, a link or
    // another file) still holds the folder. A start that finds it locked ends there, touching nothing, so that the
    // copy that locked it first runs whatever either does next. Where the folder cannot be locked (NFS), the lock
    // file alone holds it.
    UniqueDescriptor heldFolder(::openat(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int folderUnlocked = heldFolder.isValid() ? 0 : errno;
    if (heldFolder.isValid()) {
        const auto lockOf = calls.lockFolder ? calls.lockFolder : ::flock;
        int locked;
        while ((locked = lockOf(heldFolder.get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0 && errno == EWOULDBLOCK) {
            struct stat held {};
            const auto holder = ::fstat(heldFolder.get(), &held) == 0 ? localHolder(held) : std::nullopt;
            return std::unexpected(DataFolderLock::InUse{holder, std::nullopt, std::nullopt});
        }
        folderUnlocked = locked != 0 ? errno : 0;
    }
    const auto here = Machine::current();
    const Claim claim{dir.get(), folder, here, lockText(here), calls, moving};
    auto file = claimName(claim, DataFolderLock::fileName, 0);
    if (!file) {
        const auto* failed = std::get_if<std::string>(&file.error());
        if (!failed) {
            return std::unexpected(file.error());
        }
        // No lock file can be made (a folder of root's the user may not write in, a full disk): the folder's own
        // lock, which asks no right to write, still keeps every other copy of this machine out.
        if (folderUnlocked != 0) {
            return std::unexpected(*failed + ", nor lock the folder itself: " + std::strerror(folderUnlocked));
        }
        return FolderLock(std::move(dir), identityOf(folderStatus), std::move(heldFolder), {}, {}, *failed);
    }
    // This machine's lock on it as well, which its copies see in the kernel's table.
    while (::flock(file->get(), LOCK_EX | LOCK_NB) != 0 && errno == EINTR) {
    }
    struct stat own {};
    if (::fstat(file->get(), &own) != 0) {
        const int error = errno;
        removeOwn(dir.get(), DataFolderLock::fileName, file->get());
        return std::unexpected(failure("look at", folder / DataFolderLock::fileName, error));
    }
    return FolderLock(std::move(dir), identityOf(folderStatus), std::move(heldFolder), std::move(*file),
                      identityOf(own), std::nullopt);
}

std::string comparable(const std::filesystem::path& folder) {
    return folder.lexically_normal().string();
}

} // namespace

std::string DataFolderLock::InUse::copy() const {
    std::string which;
    if (holder) {
        which = "pid " + std::to_string(*holder);
    }
    if (host) {
        which += (which.empty() ? "" : " ") + std::string("on ") + *host;
    }
    return "another copy of the program" + (which.empty() ? std::string() : " (" + which + ")");
}

std::string DataFolderLock::InUse::lockFileNote() const {
    if (!lockFile) {
        return {};
    }
    if (host) {
        return "; the lock file " + lockFile->string() + " names it: where it no longer runs, a start on " + *host +
               " or removing that file lets the folder go";
    }
    return "; the lock file " + lockFile->string() + " names no copy yet: where none runs, removing it lets the " +
           "folder go";
}

struct DataFolderLock::Held {
    std::string path;
    Calls calls;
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

DataFolderLock::DataFolderLock(std::shared_ptr<Held> held, std::optional<std::string> onThisMachineAlone)
    : held_(std::move(held)), onThisMachineAlone_(std::move(onThisMachineAlone)) {}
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

std::expected<DataFolderLock, DataFolderLock::Refusal> DataFolderLock::take(const std::filesystem::path& folder,
                                                                            const Calls& calls) {
    auto locked = lockFolder(folder, calls);
    if (!locked) {
        return std::unexpected(locked.error());
    }
    auto withoutFile = locked->withoutFile();
    auto held = std::make_shared<Held>(Held{comparable(folder), calls, std::move(*locked)});
    Registry& shared = registry();
    const std::lock_guard guard(shared.lock);
    shared.held.push_back(held);
    return DataFolderLock(std::move(held), std::move(withoutFile));
}

std::optional<std::string> DataFolderLock::beforeWritingIn(const std::filesystem::path& folder) {
    Registry& shared = registry();
    const std::string path = comparable(folder);
    std::shared_ptr<Held> held;
    {
        const std::lock_guard guard(shared.lock);
        for (const auto& each : shared.held) {
            if (auto candidate = each.lock(); candidate && candidate->path == path) {
                held = std::move(candidate);
                break;
            }
        }
    }
    const Calls calls = held ? held->calls : Calls{};
    // A folder not made yet is made at 0700 by whoever writes in it.
    struct stat found {};
    if (ServedFiles::stat(folder.c_str(), &found) == 0) {
        if (auto why = notTheUsers(folder, found, calls)) {
            return why;
        }
    }
    if (!held) {
        return std::nullopt;
    }
    const std::lock_guard guard(shared.lock);
    struct stat status {};
    if (ServedFiles::stat(folder.c_str(), &status) != 0) {
        return failure("look at", folder, errno);
    }
    if (identityOf(status) == held->lock.folder()) {
        return std::nullopt;
    }
    auto locked = lockFolder(folder, calls, true);
    if (!locked) {
        if (const auto* inUse = std::get_if<InUse>(&locked.error())) {
            return inUse->copy() + " holds the chat folder " + folder.string() + inUse->lockFileNote();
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
    if (notTheUsersLink(folder, {}) || ServedFiles::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & othersWrite) != 0 || (status.st_mode & 07777) == 0700) {
        return std::nullopt;
    }
    if (ServedFiles::chmod(folder.c_str(), 0700) != 0) {
        return std::generic_category().message(errno);
    }
    return std::nullopt;
}

} // namespace RuvoPersistence
