/*
 * Starts a child in its own process group through posix_spawn and manages it until its leader is
 * reaped. `spawn` builds the pipes, child settings and argument arrays, then hands the reading
 * ends and a process descriptor to the new object. `lock_` and `status_` tie the rest together:
 * while `status_` is empty the leader is unreaped, its number cannot be reused, and the group may
 * be signalled. `wait` is the usual reaper, the destructor the last one.
 */
#include <RuvoHarness/Tools/ChildProcess.hpp>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace RuvoHarness {

namespace {

std::error_code systemError(int error) {
    return {error, std::generic_category()};
}

/// Closes a spawn attribute or file-action set when the spawn is done with it.
template <typename T, int (*Destroy)(T*)> struct SpawnSetting {
    // The destructor runs on every way out of `spawn`, so early error returns need no clean-up of
    // their own.
    T value{};
    SpawnSetting(int (*init)(T*)) { init(&value); }
    ~SpawnSetting() { Destroy(&value); }
    SpawnSetting(const SpawnSetting&) = delete;
    SpawnSetting& operator=(const SpawnSetting&) = delete;
};

} // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        // Closes the descriptor held so far before taking the new one; without the self check
        // above, a self-move would close the descriptor it should keep.
        reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void FileDescriptor::reset() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::expected<std::unique_ptr<ChildProcess>, std::error_code> ChildProcess::spawn(const Options& options) {
    FileDescriptor outRead;
    FileDescriptor outWrite;
    FileDescriptor errRead;
    FileDescriptor errWrite;
    if (!options.detached) {
        int outPipe[2];
        int errPipe[2];
        if (::pipe2(outPipe, O_CLOEXEC) != 0) {
            return std::unexpected(systemError(errno));
        }
        outRead = FileDescriptor(outPipe[0]);
        outWrite = FileDescriptor(outPipe[1]);
        if (::pipe2(errPipe, O_CLOEXEC) != 0) {
            return std::unexpected(systemError(errno));
        }
        errRead = FileDescriptor(errPipe[0]);
        errWrite = FileDescriptor(errPipe[1]);
    }

    SpawnSetting<posix_spawn_file_actions_t, posix_spawn_file_actions_destroy> actions(posix_spawn_file_actions_init);
    // The child carries these actions out in the order they are added, before it executes the
    // program.
    posix_spawn_file_actions_addopen(&actions.value, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.detached) {
        posix_spawn_file_actions_addopen(&actions.value, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions.value, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions.value, STDERR_FILENO + 1);
    } else {
        // The copy made by dup2 has no close-on-exec flag and survives into the program, while the
        // pipe descriptors themselves close there.
        posix_spawn_file_actions_adddup2(&actions.value, outWrite.get(), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions.value, errWrite.get(), STDERR_FILENO);
    }
    if (options.workingDirectory) {
        posix_spawn_file_actions_addchdir_np(&actions.value, options.workingDirectory->c_str());
    }

    // A group of its own, so a time-out or an interrupt reaches the whole pipeline; signals as a fresh program has
    // them, whatever this process blocks or ignores.
    SpawnSetting<posix_spawnattr_t, posix_spawnattr_destroy> attributes(posix_spawnattr_init);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setpgroup(&attributes.value, 0);
    posix_spawnattr_setsigmask(&attributes.value, &none);
    posix_spawnattr_setsigdefault(&attributes.value, &all);
    posix_spawnattr_setflags(&attributes.value, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    std::string program = options.executable.string();
    argv.push_back(program.data());
    // Copies, because posix_spawn takes writable `char*` arrays. The vector is complete before
    // pointers into it are taken, and it must live until the spawn call returns.
    std::vector<std::string> arguments = options.arguments;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = options.environment;
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int result =
        ::posix_spawn(&pid, program.c_str(), &actions.value, &attributes.value, argv.data(), envp.data());
    // posix_spawn returns its error number directly, so `errno` is not read here.
    if (result != 0) {
        return std::unexpected(systemError(result));
    }
    // While this process holds a writing end, the reading ends can never report end of file.
    outWrite.reset();
    errWrite.reset();
    for (const FileDescriptor* read : {&outRead, &errRead}) {
        if (read->isOpen()) {
            ::fcntl(read->get(), F_SETFL, ::fcntl(read->get(), F_GETFL) | O_NONBLOCK);
        }
    }
    // Opened before anything can reap the child, so the number still names it. A failed call gives
    // -1, which counts as not open.
    FileDescriptor pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    return std::unique_ptr<ChildProcess>(
        new ChildProcess(pid, std::move(outRead), std::move(errRead), std::move(pidfd)));
}

ChildProcess::~ChildProcess() {
    std::lock_guard guard(lock_);
    // Already reaped means the number may belong to another process, so nothing is sent.
    if (!status_) {
        ::kill(-pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool ChildProcess::isRunning() const {
    std::lock_guard guard(lock_);
    if (status_) {
        return false;
    }
    siginfo_t info{};
    // Looks without reaping, so the group number stays ours.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return false;
    }
    // With WNOHANG, a leader that has not ended makes waitid succeed with `si_pid` left at 0.
    return info.si_pid == 0;
}

void ChildProcess::signalGroup(int signal) const {
    // Holding the lock keeps `wait` from reaping between the check and the kill. The negative
    // number addresses the group.
    std::lock_guard guard(lock_);
    if (!status_) {
        ::kill(-pid_, signal);
    }
}

int ChildProcess::wait() {
    // Wait for the end without reaping and without the lock, so signals can still reach the group meanwhile.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard guard(lock_);
    // Of several callers woken together, the first to get the lock reaps; the others find
    // `status_` set and return the same value.
    if (!status_) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) {
                break;
            }
        }
        status_ = status;
    }
    return *status_;
}

} // namespace RuvoHarness
