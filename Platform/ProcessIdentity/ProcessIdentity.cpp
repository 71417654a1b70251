/*
 * Identifies processes and executables through Linux descriptors and `/proc`.
 * `ProcessHandle::open` ties a pidfd to the process's directory, and later questions go through
 * that directory, not through the number. Failures come back as errno values in `std::expected`.
 */
#include <Platform/ProcessIdentity/ExecutableIdentity.hpp>
#include <Platform/ProcessIdentity/PeerCredentials.hpp>
#include <Platform/ProcessIdentity/ProcessHandle.hpp>
#include <Platform/ProcessIdentity/UniqueDescriptor.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform::ProcessIdentity {

namespace {

std::expected<ExecutableIdentity, int> identityOf(const struct stat& status) {
    return ExecutableIdentity{status.st_dev, status.st_ino};
}

// A failure never carries 0, which would read as success.
int lastError() {
    return errno != 0 ? errno : EIO;
}

} // namespace

void UniqueDescriptor::reset() noexcept {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        // Cleared so that a second reset cannot close a number the system has since given to
        // another file.
        descriptor_ = -1;
    }
}

std::expected<ExecutableIdentity, int> ExecutableIdentity::of(const std::string& path) {
    // `O_PATH` needs no read permission on the file, so execute-only binaries can be identified
    // too.
    const UniqueDescriptor file(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!file.isValid()) {
        return std::unexpected(lastError());
    }
    return ofDescriptor(file.get());
}

std::expected<ExecutableIdentity, int> ExecutableIdentity::ofDescriptor(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return std::unexpected(lastError());
    }
    return identityOf(status);
}

std::expected<ProcessHandle, int> ProcessHandle::open(pid_t pid) {
    if (pid <= 0) {
        return std::unexpected(ESRCH);
    }
    UniqueDescriptor pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (!pidfd.isValid()) {
        return std::unexpected(lastError());
    }
    // If the process ends here and its number is reused, this path may name the newcomer; the
    // probe of the pidfd below then fails and no handle is made.
    const std::string path = "/proc/" + std::to_string(pid);
    UniqueDescriptor directory(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!directory.isValid()) {
        return std::unexpected(lastError());
    }
    // Only now: the process the pidfd names still lives, so the directory opened above is its own.
    if (::syscall(SYS_pidfd_send_signal, pidfd.get(), 0, nullptr, 0) != 0) {
        // Signal 0 delivers nothing but is still permission-checked, so a live process the caller
        // may not signal gives EPERM.
        return std::unexpected(lastError());
    }
    return ProcessHandle(pid, std::move(pidfd), std::move(directory));
}

std::expected<ExecutableIdentity, int> ProcessHandle::executable() const {
    struct stat status {};
    // Flags of 0 follow the "exe" link to the program; without following, the identity would be
    // that of the link itself.
    if (::fstatat(directory_.get(), "exe", &status, 0) != 0) {
        return std::unexpected(lastError());
    }
    return identityOf(status);
}

std::expected<ProcessUsers, int> ProcessHandle::users() const {
    const UniqueDescriptor file(::openat(directory_.get(), "status", O_RDONLY | O_CLOEXEC));
    if (!file.isValid()) {
        return std::unexpected(lastError());
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::unexpected(lastError());
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    // The leading newline ties the match to the start of a line, so a process named "Uid:" on the
    // name line is not taken for it.
    const std::size_t line = text.find("\nUid:");
    if (line == std::string::npos) {
        return std::unexpected(EINVAL);
    }
    unsigned long real = 0;
    unsigned long effective = 0;
    // Skips the 5 characters of "\nUid:". A line with 1000, 0, 0, 0 gives real 1000 and effective
    // 0; the rest is ignored.
    if (std::sscanf(text.c_str() + line + 5, "%lu %lu", &real, &effective) != 2) {
        return std::unexpected(EINVAL);
    }
    return ProcessUsers{static_cast<uid_t>(real), static_cast<uid_t>(effective)};
}

std::expected<PeerCredentials, int> peerCredentials(int descriptor) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return std::unexpected(lastError());
    }
    // A short answer would leave zeroed fields, and user 0 is root.
    if (length != sizeof credentials) {
        return std::unexpected(EINVAL);
    }
    return PeerCredentials{credentials.pid, credentials.uid, credentials.gid};
}

} // namespace Platform::ProcessIdentity
