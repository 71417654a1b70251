#include <Platform/Foundation/FileServant.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform::Foundation {

enum class FileServant::Operation : int {
    stat,
    lstat,
    access,
    statfs,
    mkdir,
    chmod,
    unlink,
    rename,
    truncate,
    readlink,
    open,
    close,
    fstat,
    fchmod,
    pread,
    pwrite,
    fsync,
    fdatasync,
    ftruncate,
    lock,
};

struct FileServant::Request {
    Operation operation;
    int descriptor;
    long long a;
    long long b;
    unsigned pathSize;  // with its terminating zero
    unsigned path2Size; // with its terminating zero
    unsigned dataSize;
    unsigned outSize; // the most the reply may carry
};

struct FileServant::Reply {
    long long result;
    int error;
    unsigned dataSize;
};

namespace {

/// The most one request or reply carries; longer reads and writes are made in parts.
constexpr std::size_t partSize = 64 * 1024;
constexpr std::size_t pathLimit = PATH_MAX;
constexpr std::size_t messageLimit = sizeof(FileServant::Request) + 2 * pathLimit + partSize;

/// The descriptors handed out carry the child they belong to above their number.
constexpr int descriptorBits = 16;
constexpr int descriptorMask = (1 << descriptorBits) - 1;

/// How many times a side looks for the other's message before it sleeps until it comes.
constexpr int spinTries = 200;

thread_local FileServant* currentServant = nullptr;

std::atomic<std::uint64_t> answered{0};

/// `result`, counted as an answered call.
template <typename Result> Result counted(Result result) {
    answered.fetch_add(1, std::memory_order_relaxed);
    return result;
}

// The child is a fork of a process with other threads: it makes system calls alone, through `syscall`, which no
// sanitizer stands between, and allocates nothing.

[[noreturn]] void serve(int socket, char* buffer) {
    char* const in = buffer;
    char* const out = buffer + messageLimit;
    for (;;) {
        // Calls come in bursts (a transaction's reads, writes, locks and sync): the next one is looked for a while
        // before the child sleeps, as waking it takes longer than most calls.
        long got = -1;
        for (int spin = 0; spin < spinTries && got < 0; ++spin) {
            got = ::syscall(SYS_recvfrom, socket, in, messageLimit, MSG_DONTWAIT, nullptr, nullptr);
            if (got < 0 && errno != EAGAIN && errno != EINTR) {
                break;
            }
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            got = ::syscall(SYS_recvfrom, socket, in, messageLimit, 0, nullptr, nullptr);
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < static_cast<long>(sizeof(FileServant::Request))) {
            ::syscall(SYS_exit_group, 0);
        }
        FileServant::Request request;
        std::memcpy(&request, in, sizeof request);
        const std::size_t carried =
            sizeof request + std::size_t{request.pathSize} + request.path2Size + request.dataSize;
        if (carried != static_cast<std::size_t>(got) || request.pathSize > pathLimit || request.path2Size > pathLimit ||
            request.outSize > partSize) {
            ::syscall(SYS_exit_group, 1);
        }
        const char* path = in + sizeof request;
        const char* path2 = path + request.pathSize;
        const char* data = path2 + request.path2Size;
        char* reply = out + sizeof(FileServant::Reply);
        unsigned replySize = 0;
        long result = -1;
        errno = 0;
        using enum FileServant::Operation;
        switch (request.operation) {
        case stat:
        case lstat:
        case fstat: {
            struct stat status {};
            const int flags = request.operation == lstat ? AT_SYMLINK_NOFOLLOW : 0;
            result = request.operation == fstat ? ::syscall(SYS_fstat, request.descriptor, &status)
                                                : ::syscall(SYS_newfstatat, AT_FDCWD, path, &status, flags);
            if (result == 0 && request.outSize >= sizeof status) {
                std::memcpy(reply, &status, sizeof status);
                replySize = sizeof status;
            }
            break;
        }
        case access:
            result = ::syscall(SYS_faccessat, AT_FDCWD, path, static_cast<int>(request.a));
            break;
        case statfs: {
            struct statfs volume {};
            result = ::syscall(SYS_statfs, path, &volume);
            if (result == 0 && request.outSize >= sizeof volume) {
                std::memcpy(reply, &volume, sizeof volume);
                replySize = sizeof volume;
            }
            break;
        }
        case mkdir:
            result = ::syscall(SYS_mkdirat, AT_FDCWD, path, static_cast<mode_t>(request.a));
            break;
        case chmod:
            result = ::syscall(SYS_fchmodat, AT_FDCWD, path, static_cast<mode_t>(request.a));
            break;
        case unlink:
            result = ::syscall(SYS_unlinkat, AT_FDCWD, path, 0);
            break;
        case rename:
            result = ::syscall(SYS_renameat2, AT_FDCWD, path, AT_FDCWD, path2, static_cast<unsigned>(request.a));
            break;
        case truncate:
            result = ::syscall(SYS_truncate, path, static_cast<off_t>(request.a));
            break;
        case readlink:
            result = ::syscall(SYS_readlinkat, AT_FDCWD, path, reply, request.outSize);
            replySize = result > 0 ? static_cast<unsigned>(result) : 0;
            break;
        case open:
            result = ::syscall(SYS_openat, AT_FDCWD, path, static_cast<int>(request.a) | O_CLOEXEC,
                               static_cast<mode_t>(request.b));
            if (result > descriptorMask) {
                ::syscall(SYS_close, result);
                result = -1;
                errno = EMFILE;
            }
            break;
        case close:
            result = ::syscall(SYS_close, request.descriptor);
            break;
        case fchmod:
            result = ::syscall(SYS_fchmod, request.descriptor, static_cast<mode_t>(request.a));
            break;
        case pread:
            result = ::syscall(SYS_pread64, request.descriptor, reply, request.outSize, static_cast<off_t>(request.a));
            replySize = result > 0 ? static_cast<unsigned>(result) : 0;
            break;
        case pwrite:
            result = ::syscall(SYS_pwrite64, request.descriptor, data, request.dataSize, static_cast<off_t>(request.a));
            break;
        case fsync:
            result = ::syscall(SYS_fsync, request.descriptor);
            break;
        case fdatasync:
            result = ::syscall(SYS_fdatasync, request.descriptor);
            break;
        case ftruncate:
            result = ::syscall(SYS_ftruncate, request.descriptor, static_cast<off_t>(request.a));
            break;
        case lock: {
            struct flock lock {};
            if (request.dataSize != sizeof lock) {
                ::syscall(SYS_exit_group, 1);
            }
            std::memcpy(&lock, data, sizeof lock);
            result = ::syscall(SYS_fcntl, request.descriptor, static_cast<int>(request.a), &lock);
            if (result != -1 && request.outSize >= sizeof lock) {
                std::memcpy(reply, &lock, sizeof lock);
                replySize = sizeof lock;
            }
            break;
        }
        default:
            errno = ENOSYS;
            break;
        }
        const FileServant::Reply answer{result, result < 0 ? errno : 0, replySize};
        std::memcpy(out, &answer, sizeof answer);
        for (;;) {
            const long sent = ::syscall(SYS_sendto, socket, out, sizeof answer + replySize, MSG_NOSIGNAL, nullptr, 0);
            if (sent >= 0) {
                break;
            }
            if (errno != EINTR) {
                ::syscall(SYS_exit_group, 0); // the process that asked is gone
            }
        }
    }
}

std::size_t pathSizeOf(const char* path) {
    return path == nullptr ? 0 : std::strlen(path) + 1;
}

} // namespace

FileServant::FileServant() : buffer_(2 * messageLimit) {
    const std::lock_guard guard(lock_);
    spawn();
    if (child_ < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot start the process that makes file calls");
    }
}

FileServant::~FileServant() {
    const std::lock_guard guard(lock_);
    end();
}

pid_t FileServant::childId() const {
    const std::lock_guard guard(lock_);
    return child_;
}

void FileServant::spawn() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        return;
    }
    // Signals for the terminal's foreground group are the program's to handle; the child ends with its socket.
    sigset_t quiet;
    sigemptyset(&quiet);
    for (const int each : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGPIPE}) {
        sigaddset(&quiet, each);
    }
    char* const buffer = buffer_.data();
    const pid_t child = ::fork();
    if (child == 0) {
        ::syscall(SYS_rt_sigprocmask, SIG_BLOCK, &quiet, nullptr, _NSIG / 8);
        ::syscall(SYS_prctl, PR_SET_NAME, "file servant", 0, 0, 0);
        // Only the socket stays open: a descriptor the program holds (a pipe's end, a lock) must not outlive its
        // closing in the program for as long as the child lives.
        int socket = pair[1];
        if (socket != 3) {
            ::syscall(SYS_dup3, socket, 3, 0);
            socket = 3;
        }
        if (::syscall(SYS_close_range, 4U, ~0U, 0U) != 0) {
            for (int each = 4; each < 65536; ++each) {
                ::syscall(SYS_close, each);
            }
        }
        serve(socket, buffer);
    }
    ::close(pair[1]);
    if (child < 0) {
        const int error = errno;
        ::close(pair[0]);
        errno = error;
        return;
    }
    socket_ = pair[0];
    child_ = child;
    ++generation_;
}

void FileServant::end() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    if (child_ > 0) {
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }
}

long long FileServant::call(Operation operation, int descriptor, long long a, long long b, const char* path,
                            const char* path2, const void* data, std::size_t dataSize, void* out, std::size_t outSize) {
    return counted(exchange(operation, descriptor, a, b, path, path2, data, dataSize, out, outSize));
}

long long FileServant::exchange(Operation operation, int descriptor, long long a, long long b, const char* path,
                                const char* path2, const void* data, std::size_t dataSize, void* out,
                                std::size_t outSize) {
    const std::size_t pathSize = pathSizeOf(path);
    const std::size_t path2Size = pathSizeOf(path2);
    if (pathSize > pathLimit || path2Size > pathLimit) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const std::lock_guard guard(lock_);
    if (child_ < 0) {
        spawn();
        if (child_ < 0) {
            errno = EIO;
            return -1;
        }
    }
    if (descriptor >= 0) {
        // A descriptor of an earlier child is no descriptor of this one, whatever its number.
        if ((descriptor >> descriptorBits) != generation_) {
            errno = EBADF;
            return -1;
        }
        descriptor &= descriptorMask;
    }
    Request request{operation,
                    descriptor,
                    a,
                    b,
                    static_cast<unsigned>(pathSize),
                    static_cast<unsigned>(path2Size),
                    static_cast<unsigned>(dataSize),
                    static_cast<unsigned>(outSize)};
    iovec parts[4] = {{&request, sizeof request},
                      {const_cast<char*>(path), pathSize},
                      {const_cast<char*>(path2), path2Size},
                      {const_cast<void*>(data), dataSize}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 4;
    ssize_t done;
    while ((done = ::sendmsg(socket_, &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    Reply reply{};
    if (done >= 0) {
        iovec answer[2] = {{&reply, sizeof reply}, {out, outSize}};
        msghdr received{};
        received.msg_iov = answer;
        received.msg_iovlen = 2;
        for (int spin = 0; spin < spinTries; ++spin) {
            if ((done = ::recvmsg(socket_, &received, MSG_DONTWAIT)) >= 0 || (errno != EAGAIN && errno != EINTR)) {
                break;
            }
        }
        if (done < 0 && (errno == EAGAIN || errno == EINTR)) {
            while ((done = ::recvmsg(socket_, &received, 0)) < 0 && errno == EINTR) {
            }
        }
    }
    if (done < static_cast<ssize_t>(sizeof reply) || reply.dataSize > outSize) {
        // The child is gone: the next call has a new one.
        end();
        errno = EIO;
        return -1;
    }
    if (operation == Operation::open && reply.result >= 0) {
        reply.result |= static_cast<long long>(generation_) << descriptorBits;
    }
    errno = reply.error;
    return reply.result;
}

int FileServant::stat(const char* path, struct stat* status) {
    return static_cast<int>(call(Operation::stat, -1, 0, 0, path, nullptr, nullptr, 0, status, sizeof *status));
}

int FileServant::lstat(const char* path, struct stat* status) {
    return static_cast<int>(call(Operation::lstat, -1, 0, 0, path, nullptr, nullptr, 0, status, sizeof *status));
}

int FileServant::access(const char* path, int mode) {
    return static_cast<int>(call(Operation::access, -1, mode, 0, path, nullptr, nullptr, 0, nullptr, 0));
}

int FileServant::statfs(const char* path, struct statfs* volume) {
    return static_cast<int>(call(Operation::statfs, -1, 0, 0, path, nullptr, nullptr, 0, volume, sizeof *volume));
}

int FileServant::mkdir(const char* path, mode_t mode) {
    return static_cast<int>(call(Operation::mkdir, -1, mode, 0, path, nullptr, nullptr, 0, nullptr, 0));
}

int FileServant::chmod(const char* path, mode_t mode) {
    return static_cast<int>(call(Operation::chmod, -1, mode, 0, path, nullptr, nullptr, 0, nullptr, 0));
}

int FileServant::unlink(const char* path) {
    return static_cast<int>(call(Operation::unlink, -1, 0, 0, path, nullptr, nullptr, 0, nullptr, 0));
}

int FileServant::rename(const char* from, const char* to, unsigned flags) {
    return static_cast<int>(call(Operation::rename, -1, flags, 0, from, to, nullptr, 0, nullptr, 0));
}

int FileServant::truncate(const char* path, off_t size) {
    return static_cast<int>(call(Operation::truncate, -1, size, 0, path, nullptr, nullptr, 0, nullptr, 0));
}

ssize_t FileServant::readlink(const char* path, char* text, std::size_t size) {
    return call(Operation::readlink, -1, 0, 0, path, nullptr, nullptr, 0, text, std::min(size, partSize));
}

int FileServant::open(const char* path, int flags, mode_t mode) {
    return static_cast<int>(call(Operation::open, -1, flags, mode, path, nullptr, nullptr, 0, nullptr, 0));
}

int FileServant::close(int descriptor) {
    return static_cast<int>(call(Operation::close, descriptor, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 0));
}

int FileServant::fstat(int descriptor, struct stat* status) {
    return static_cast<int>(
        call(Operation::fstat, descriptor, 0, 0, nullptr, nullptr, nullptr, 0, status, sizeof *status));
}

int FileServant::fchmod(int descriptor, mode_t mode) {
    return static_cast<int>(call(Operation::fchmod, descriptor, mode, 0, nullptr, nullptr, nullptr, 0, nullptr, 0));
}

ssize_t FileServant::pread(int descriptor, void* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const std::size_t part = std::min(size - done, partSize);
        const long long got = call(Operation::pread, descriptor, offset + static_cast<off_t>(done), 0, nullptr, nullptr,
                                   nullptr, 0, static_cast<char*>(data) + done, part);
        if (got < 0) {
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < part) {
            break; // the end of the file
        }
    }
    return static_cast<ssize_t>(done);
}

ssize_t FileServant::pwrite(int descriptor, const void* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const std::size_t part = std::min(size - done, partSize);
        const long long put = call(Operation::pwrite, descriptor, offset + static_cast<off_t>(done), 0, nullptr,
                                   nullptr, static_cast<const char*>(data) + done, part, nullptr, 0);
        if (put <= 0) {
            return done > 0 ? static_cast<ssize_t>(done) : put;
        }
        done += static_cast<std::size_t>(put);
    }
    return static_cast<ssize_t>(done);
}

int FileServant::fsync(int descriptor) {
    return static_cast<int>(call(Operation::fsync, descriptor, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 0));
}

int FileServant::fdatasync(int descriptor) {
    return static_cast<int>(call(Operation::fdatasync, descriptor, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 0));
}

int FileServant::ftruncate(int descriptor, off_t size) {
    return static_cast<int>(call(Operation::ftruncate, descriptor, size, 0, nullptr, nullptr, nullptr, 0, nullptr, 0));
}

int FileServant::lock(int descriptor, int command, struct flock* lock) {
    return static_cast<int>(
        call(Operation::lock, descriptor, command, 0, nullptr, nullptr, lock, sizeof *lock, lock, sizeof *lock));
}

std::uint64_t FileServant::callsAnswered() noexcept {
    return answered.load(std::memory_order_relaxed);
}

FileServant* FileServant::current() {
    return currentServant;
}

FileServant::Use::Use(FileServant* servant) : previous_(std::exchange(currentServant, servant)) {}

FileServant::Use::~Use() {
    currentServant = previous_;
}

namespace ServedFiles {

namespace {

/// `member` of the calling thread's servant, or `direct` when it has none.
template <typename Member, typename Direct, typename... Arguments>
auto either(Member member, Direct direct, Arguments... arguments) {
    FileServant* const servant = FileServant::current();
    return servant != nullptr ? (servant->*member)(arguments...) : counted(direct(arguments...));
}

} // namespace

int stat(const char* path, struct stat* status) {
    return either(&FileServant::stat, ::stat, path, status);
}

int lstat(const char* path, struct stat* status) {
    return either(&FileServant::lstat, ::lstat, path, status);
}

int access(const char* path, int mode) {
    return either(&FileServant::access, ::access, path, mode);
}

int statfs(const char* path, struct statfs* volume) {
    return either(&FileServant::statfs, ::statfs, path, volume);
}

int mkdir(const char* path, mode_t mode) {
    return either(&FileServant::mkdir, ::mkdir, path, mode);
}

int chmod(const char* path, mode_t mode) {
    return either(&FileServant::chmod, ::chmod, path, mode);
}

int unlink(const char* path) {
    return either(&FileServant::unlink, ::unlink, path);
}

int rename(const char* from, const char* to, unsigned flags) {
    return either(
        &FileServant::rename,
        [](const char* a, const char* b, unsigned how) { return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, how); }, from, to,
        flags);
}

int truncate(const char* path, off_t size) {
    return either(&FileServant::truncate, ::truncate, path, size);
}

ssize_t readlink(const char* path, char* text, std::size_t size) {
    return either(&FileServant::readlink, ::readlink, path, text, size);
}

int makeFile(const char* path, int flags, mode_t mode) {
    FileServant* servant = FileServant::current();
    const int made =
        servant ? servant->open(path, flags | O_CLOEXEC, mode) : counted(::open(path, flags | O_CLOEXEC, mode));
    if (made < 0) {
        return -1;
    }
    if ((flags & O_CREAT) != 0) {
        (void)(servant ? servant->fchmod(made, mode) : counted(::fchmod(made, mode)));
    }
    (void)(servant ? servant->close(made) : counted(::close(made)));
    return 0;
}

} // namespace ServedFiles

} // namespace Platform::Foundation
