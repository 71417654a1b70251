#include <SparrowickDemoHost/Desktop/DataFolderLock.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SparrowickDemoHost {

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

/// Sets the user's own folder back to 0700 where it was found at another mode: one they cannot enter (000) or write
/// in (500) would keep the lock file out of reach, and the chat database, which sets the mode back itself, would
/// then open unlocked. A link in its place is left as it is, and so is the folder it names.
void restoreMode(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 07777) == 0700) {
        return;
    }
    // Not through a link put there since: the call refuses one.
    (void)::fchmodat(AT_FDCWD, folder.c_str(), 0700, AT_SYMLINK_NOFOLLOW);
}

} // namespace

std::expected<DataFolderLock, DataFolderLock::Refusal> DataFolderLock::take(const std::filesystem::path& folder) {
    if (const auto parent = folder.parent_path(); !parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) {
            return std::unexpected("cannot make " + parent.string() + ": " + error.message());
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno != EEXIST) {
            return std::unexpected(failure("make", folder, errno));
        }
        restoreMode(folder);
    }
    const auto path = folder / fileName;
    // Not through a link: whatever it named would be opened, and a new holder's pid written over it.
    RuvoHarness::FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    const bool writable = file.isOpen();
    if (!writable) {
        const int error = errno;
        // A lock file its user may only read holds the folder all the same: the lock needs no writing.
        if (error == EACCES || error == EROFS) {
            file = RuvoHarness::FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        }
        if (!file.isOpen()) {
            return std::unexpected(failure("open", path, error));
        }
    }
    while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return std::unexpected(InUse{holderIn(file.get())});
        }
        if (errno != EINTR) {
            return std::unexpected(failure("lock", path, errno));
        }
    }
    // The file may be left by a holder that ended: its pid goes, or a later start would name that holder. A file of
    // the user's own that they may only read is set back to 0600 to take it; the lock stays on the descriptor that
    // holds it. One that cannot be written keeps what it holds.
    RuvoHarness::FileDescriptor writer;
    if (!writable && ::fchmod(file.get(), 0600) == 0) {
        writer = RuvoHarness::FileDescriptor(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    }
    const int target = writable ? file.get() : writer.get();
    const auto line = std::to_string(::getpid()) + "\n";
    if (target >= 0 && (::ftruncate(target, 0) != 0 ||
                        ::pwrite(target, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size()))) {
        // The folder is held all the same; a start that finds it in use names no pid.
    }
    return DataFolderLock(std::move(file));
}

} // namespace SparrowickDemoHost
