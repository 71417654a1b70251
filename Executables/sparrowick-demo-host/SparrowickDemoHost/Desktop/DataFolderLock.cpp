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

} // namespace

std::expected<DataFolderLock, DataFolderLock::Refusal> DataFolderLock::take(const std::filesystem::path& folder) {
    if (const auto parent = folder.parent_path(); !parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) {
            return std::unexpected("cannot make " + parent.string() + ": " + error.message());
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(failure("make", folder, errno));
    }
    const auto path = folder / fileName;
    // Not through a link: whatever it named would be opened, and a new holder's pid written over it.
    RuvoHarness::FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.isOpen()) {
        return std::unexpected(failure("open", path, errno));
    }
    while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return std::unexpected(InUse{holderIn(file.get())});
        }
        if (errno != EINTR) {
            return std::unexpected(failure("lock", path, errno));
        }
    }
    // The file may be left by a holder that ended: its pid goes.
    const auto line = std::to_string(::getpid()) + "\n";
    if (::ftruncate(file.get(), 0) != 0 ||
        ::pwrite(file.get(), line.data(), line.size(), 0) != static_cast<ssize_t>(line.size())) {
        // The folder is held all the same; a start that finds it in use names no pid.
    }
    return DataFolderLock(std::move(file));
}

} // namespace SparrowickDemoHost
