/*
 * Passes file system calls to a child process over a socket, one request message and one reply
 * message at a time, or makes them in this process when no child can be started. The public
 * methods pack their arguments into `call`, which takes the lock, starts a child if none runs and
 * leaves the rest to `answer`. That translates descriptors and chooses between `exchange` and
 * `FileCalls::make`. A failed exchange ends the child, and the next call starts another under a
 * new generation number, which makes older descriptors invalid. `ServedFiles` sends each call to
 * the servant that a `Use` set for the thread, or straight to the system.
 */
#include <Platform/Foundation/FileServant.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <dlfcn.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform::Foundation {

using FileCalls::Operation;
using FileCalls::Reply;
using FileCalls::Request;

namespace {

/// The descriptors handed out carry the child they belong to above their number.
constexpr int descriptorBits = 16;
// Tagging shifts by one constant and masks with the other, so the two must describe the same 16
// bits.
static_assert(FileCalls::descriptorLimit == (1 << descriptorBits) - 1);
/// Which child comes after `generation`, kept below the sign bit of a descriptor.
constexpr int nextGeneration(int generation) {
    // Runs from 1 to 32767 and then starts again at 1: 0 gives 1, 32766 gives 32767, and 32767
    // gives 0 + 1. The largest tagged descriptor, 32767 << 16 | 65535, is exactly the largest
    // `int`, so a valid one is never negative.
    return generation % ((1 << (31 - descriptorBits)) - 1) + 1;
}

// Kept per thread, so one thread can use a servant while another calls the system directly.
thread_local FileServant* currentServant = nullptr;

// Shared by all servants of the process. Its address also serves `program()` to find the library
// that this code was loaded from.
std::atomic<std::uint64_t> answered{0};

/// `result`, counted as an answered call.
template <typename Result> Result counted(Result result) {
    // The argument is evaluated first, so a call that hangs is not counted. Relaxed order is
    // enough, as no other data is published through the counter.
    answered.fetch_add(1, std::memory_order_relaxed);
    return result;
}

// The terminating zero counts: "/tmp" gives 5. A null path gives 0 and so adds no bytes to the
// message.
std::size_t pathSizeOf(const char* path) {
    return path == nullptr ? 0 : std::strlen(path) + 1;
}

/// Starts `program` as the child on `socket`, with its standard streams on /dev/null and no other descriptor of
/// this process; answers its id, or -1 with `errno` set.
pid_t spawn(const char* program, int socket) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    // The `posix_spawn` family returns its error instead of setting `errno`, hence the copying
    // here and at the end.
    if (int error = posix_spawn_file_actions_init(&actions); error != 0) {
        errno = error;
        return -1;
    }
    if (int error = posix_spawnattr_init(&attributes); error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        errno = error;
        return -1;
    }
    // Signals for the terminal's foreground group are the program's to handle; the child ends with its socket.
    sigset_t quiet;
    sigemptyset(&quiet);
    for (const int each : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGPIPE}) {
        sigaddset(&quiet, each);
    }
    // The socket moves first: at 0, 1 or 2 (this process's streams closed) it would be lost under /dev/null.
    int error = posix_spawn_file_actions_adddup2(&actions, socket, FileCalls::socketDescriptor);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // Each step runs only while none has failed, so the first error is the one reported.
        if (error == 0) {
            error = posix_spawn_file_actions_addopen(&actions, stream, "/dev/null",
                                                     stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
        }
    }
    if (error == 0) {
        // The actions run in the order they were added, so this comes last: it closes everything
        // from 4 up, including the socket's original number if that is higher than 3.
        error = posix_spawn_file_actions_addclosefrom_np(&actions, FileCalls::socketDescriptor + 1);
    }
    if (error == 0) {
        error = posix_spawnattr_setsigmask(&attributes, &quiet);
    }
    if (error == 0) {
        // Without this flag the mask set above would be ignored.
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    char name[] = "file servant";
    char* const arguments[] = {name, nullptr};
    // An empty environment keeps this process's variables from changing how the child runs.
    char* const environment[] = {nullptr};
    pid_t child = -1;
    if (error == 0) {
        // Spawned, the child shares this process's memory only until it runs its program, and no fork handler runs.
        error = posix_spawn(&child, program, &actions, &attributes, arguments, environment);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Set after the two destroy calls, so that they cannot disturb it.
    errno = error;
    return error == 0 ? child : -1;
}

} // namespace

FileServant::FileServant(FallBack fellBack) : fellBack_(std::move(fellBack)) {
    int failure = 0;
    {
        const std::lock_guard guard(lock_);
        failure = start();
    }
    // Called with the lock released, because the callback may ask `childId()` or
    // `callsMadeHere()`, which take the same non-recursive mutex.
    if (failure != 0 && fellBack_) {
        fellBack_(failure);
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

bool FileServant::callsMadeHere() const {
    const std::lock_guard guard(lock_);
    // Once true this stays true: `start()` sets it and nothing clears it.
    return direct_;
}

const std::filesystem::path& FileServant::program() {
    static const std::filesystem::path path = [] {
        Dl_info info{};
        // `dladdr` names the file that contains the given address, which is the library itself
        // when this code is in one, not the running program.
        if (::dladdr(&answered, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') {
            return std::filesystem::path();
        }
        std::error_code error;
        // Links are resolved so that the program is sought beside the real file: a link
        // /usr/lib/a.so to /opt/x/a.so leads to /opt/x. If that fails, the name is used as the
        // loader gave it.
        const std::filesystem::path library = std::filesystem::canonical(info.dli_fname, error);
        return (error ? std::filesystem::path(info.dli_fname) : library).parent_path() / "ruvo-file-servant";
    }();
    return path;
}

// Expects the lock to be held and no child to be running, since it overwrites `socket_` and
// `child_`.
int FileServant::start() {
    int pair[2];
    pid_t child = -1;
    // `SOCK_SEQPACKET` keeps message boundaries, so one send matches one receive and no framing is
    // needed. `SOCK_CLOEXEC` keeps other programs started by this process from inheriting an end,
    // which would hide the closing of the socket from the child.
    int error = ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) == 0 ? 0 : errno;
    if (error == 0) {
        child = spawn(program().c_str(), pair[1]);
        // `errno` is read before the closes below can change it. This process must drop its copy
        // of the child's end, or a receive would not notice that the child has died.
        error = child < 0 ? errno : 0;
        ::close(pair[1]);
        if (child < 0) {
            ::close(pair[0]);
        }
    }
    // Advances even when the start failed. A descriptor 65541 from child 1 (1 << 16 | 5) is then
    // refused with `EBADF` instead of reaching this process's own descriptor 5.
    generation_ = nextGeneration(generation_);
    if (error != 0) {
        direct_ = true;
        return error;
    }
    socket_ = pair[0];
    child_ = child;
    // A new child has not been bound to a processor yet, so the next `exchange` does it.
    childProcessor_ = -1;
    return 0;
}

// Expects the lock to be held. The socket closes first because its end is what makes the child
// exit; waiting first would block for good. The wait also collects the exit status, so no zombie
// remains. A second call finds both members at -1 and does nothing.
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
    const std::size_t pathSize = pathSizeOf(path);
    const std::size_t path2Size = pathSizeOf(path2);
    // The answer for a path that does not fit, given without troubling the child. With a limit of
    // 4096, a path of 4095 characters and its zero still passes.
    Reply reply{-1, ENAMETOOLONG, 0};
    int failure = 0;
    if (pathSize <= FileCalls::pathLimit && path2Size <= FileCalls::pathLimit) {
        const Request request{operation,
                              descriptor,
                              a,
                              b,
                              static_cast<unsigned>(pathSize),
                              static_cast<unsigned>(path2Size),
                              static_cast<unsigned>(dataSize),
                              static_cast<unsigned>(outSize)};
        const std::lock_guard guard(lock_);
        // After a failed start `direct_` is set, so later calls do not try to start a child again.
        if (child_ < 0 && !direct_) {
            failure = start();
        }
        reply = answer(request, path, path2, data, out);
    }
    // Reported after the lock is released, and after the call has already been made in this
    // process.
    if (failure != 0 && fellBack_) {
        fellBack_(failure);
    }
    // Comes after the callback, which could change `errno`. On success it becomes 0.
    errno = reply.error;
    return counted(reply.result);
}

// Takes the request by value because it replaces the tagged descriptor with the plain one. Calls
// by path carry -1 and skip the check.
Reply FileServant::answer(Request request, const char* path, const char* path2, const void* data, void* out) {
    if (request.descriptor >= 0) {
        // A descriptor of an earlier child is no descriptor of this one, whatever its number.
        if ((request.descriptor >> descriptorBits) != generation_) {
            return {-1, EBADF, 0};
        }
        // Removes the generation: 65541 becomes 5.
        request.descriptor &= FileCalls::descriptorLimit;
    }
    Reply reply =
        direct_ ? FileCalls::make(request, path, path2, data, out) : exchange(request, path, path2, data, out);
    // Calls made in this process are tagged too, so descriptors look the same either way. The bits
    // cannot overlap, as `makeOnce` refuses numbers above the limit: 5 under generation 2 becomes
    // 131077.
    if (request.operation == Operation::open && reply.result >= 0) {
        reply.result |= static_cast<long long>(generation_) << descriptorBits;
    }
    return reply;
}

Reply FileServant::exchange(const Request& request, const char* path, const char* path2, const void* data, void* out) {
    // The child runs on the caller's processor: the caller sleeps while the child works, and waking a process on
    // another processor takes longer than most calls.
    if (const int processor = ::sched_getcpu(); processor >= 0 && processor != childProcessor_) {
        cpu_set_t processors;
        CPU_ZERO(&processors);
        CPU_SET(processor, &processors);
        // A refusal does not fail the call; -1 just makes the next one try again.
        childProcessor_ = ::sched_setaffinity(child_, sizeof processors, &processors) == 0 ? processor : -1;
    }
    // The order is the message format: request, first path, second path, data, with the sizes in
    // the request telling where each ends. The casts are needed only because `iovec` has no const
    // form; sending does not write to the buffers.
    iovec parts[4] = {{const_cast<Request*>(&request), sizeof request},
                      {const_cast<char*>(path), request.pathSize},
                      {const_cast<char*>(path2), request.path2Size},
                      {const_cast<void*>(data), request.dataSize}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 4;
    ssize_t done;
    // With `MSG_NOSIGNAL` a dead child shows as an error here instead of raising `SIGPIPE` in this
    // process.
    while ((done = ::sendmsg(socket_, &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    Reply reply{};
    if (done >= 0) {
        // A blocking receive: the thread sleeps until the child answers, and the process can end meanwhile.
        iovec answer[2] = {{&reply, sizeof reply}, {out, request.outSize}};
        msghdr received{};
        received.msg_iov = answer;
        received.msg_iovlen = 2;
        while ((done = ::recvmsg(socket_, &received, 0)) < 0 && errno == EINTR) {
        }
    }
    // Covers a failed send or receive (-1), a closed socket (0) and a reply cut short. The cast
    // keeps the comparison signed; unsigned, -1 would pass as a huge count.
    if (done < static_cast<ssize_t>(sizeof reply) || reply.dataSize > request.outSize) {
        // The child is gone: the next call has a new one.
        end();
        // The call is not repeated, as the child may have carried it out before it went. `EIO` is
        // fixed because `end()` can change `errno`.
        return {-1, EIO, 0};
    }
    return reply;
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
    // Capped at what one reply can carry.
    return call(Operation::readlink, -1, 0, 0, path, nullptr, nullptr, 0, text, std::min(size, FileCalls::partSize));
}

int FileServant::open(const char* path, int flags, mode_t mode) {
    // The result carries the generation in its upper bits, so it means nothing to system calls
    // made outside this servant.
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

// Splits the read so that each part fits one reply: 150000 bytes are read as 65536, 65536 and
// 18928. The lock is released between parts, so calls of other threads may come in between. A size
// of 0 makes no call.
ssize_t FileServant::pread(int descriptor, void* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const long long got =
            call(Operation::pread, descriptor, offset + static_cast<off_t>(done), 0, nullptr, nullptr, nullptr, 0,
                 static_cast<char*>(data) + done, std::min(size - done, FileCalls::partSize));
        // An error in a later part discards the count, though earlier bytes are already in `data`.
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break; // the end of the file
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

ssize_t FileServant::pwrite(int descriptor, const void* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const long long put =
            call(Operation::pwrite, descriptor, offset + static_cast<off_t>(done), 0, nullptr, nullptr,
                 static_cast<const char*>(data) + done, std::min(size - done, FileCalls::partSize), nullptr, 0);
        // Parts written before the error stay in the file, though the caller sees only -1.
        if (put < 0) {
            return -1;
        }
        // A write that takes nothing would otherwise repeat forever; the caller gets the short
        // count.
        if (put == 0) {
            break;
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

// The same structure is the input and the place for the answer, which works because it is sent or
// copied before anything is written back. The record lock belongs to the process that makes the
// call, so one taken by the child goes when the child ends.
int FileServant::lock(int descriptor, int command, struct flock* lock) {
    return static_cast<int>(
        call(Operation::lock, descriptor, command, 0, nullptr, nullptr, lock, sizeof *lock, lock, sizeof *lock));
}

// Counts requests rather than method calls: a `pread` made in three parts adds three.
std::uint64_t FileServant::callsAnswered() noexcept {
    return answered.load(std::memory_order_relaxed);
}

FileServant* FileServant::current() {
    return currentServant;
}

// Keeps the servant set before, so uses can nest, and a null `servant` makes the thread's calls
// direct for a while. It must be destroyed on the thread that made it, innermost first, or the
// wrong servant is restored.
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
    // Only the direct branch counts here, as `FileServant::call` already counts its own.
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
    // `renameat2` also takes two folder descriptors, so a lambda gives it the three arguments that
    // `either` passes on.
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
    // Looked up once for all three steps, because the descriptor is good only where it was opened.
    FileServant* servant = FileServant::current();
    const int made =
        servant ? servant->open(path, flags | O_CLOEXEC, mode) : counted(::open(path, flags | O_CLOEXEC, mode));
    if (made < 0) {
        return -1;
    }
    // `open` reduces `mode` by the process's umask: 0666 under 022 gives 0644, and `fchmod` then
    // sets the full 0666. Its result and that of the close are ignored, so 0 means only that the
    // file was opened.
    if ((flags & O_CREAT) != 0) {
        (void)(servant ? servant->fchmod(made, mode) : counted(::fchmod(made, mode)));
    }
    (void)(servant ? servant->close(made) : counted(::close(made)));
    return 0;
}

} // namespace ServedFiles

} // namespace Platform::Foundation
