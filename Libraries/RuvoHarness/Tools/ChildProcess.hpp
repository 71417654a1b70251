#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <system_error>
#include <utility>
#include <vector>

namespace RuvoHarness {

/// An owned file descriptor, closed when the owner goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    void reset();

private:
    int fd_ = -1;
};

/// A child process in a process group of its own, with pipes for its standard output and error and the null device
/// as its standard input. Signals go to the whole group, and only while the leader is not reaped, so they can never
/// reach a reused group number. A child still running when the object goes is killed with its group and reaped.
class ChildProcess {
public:
    struct Options {
        std::filesystem::path executable;
        /// The arguments after the program name, which is the executable's path.
        std::vector<std::string> arguments;
        /// "NAME=value" entries: the whole environment.
        std::vector<std::string> environment;
        std::optional<std::filesystem::path> workingDirectory;
        /// Nothing of this process: standard output and error on the null device too (no pipes; both ends read as
        /// -1), and no descriptor beyond the three, whether or not it closes on exec.
        bool detached = false;
    };

    /// Starts the process; the error is the system's reason it could not start.
    [[nodiscard]] static std::expected<std::unique_ptr<ChildProcess>, std::error_code> spawn(const Options& options);

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    [[nodiscard]] pid_t pid() const { return pid_; }
    /// Non-blocking reading ends of the output pipes.
    [[nodiscard]] int standardOutput() const { return stdout_.get(); }
    [[nodiscard]] int standardError() const { return stderr_.get(); }
    /// Readable once the leader has ended; -1 where the system has no process descriptors.
    [[nodiscard]] int exitDescriptor() const { return pidfd_.get(); }

    /// True until the leader has ended (whether or not it is reaped).
    [[nodiscard]] bool isRunning() const;
    /// Sends `signal` to every process of the group while the leader is not reaped.
    void signalGroup(int signal) const;
    /// Waits for the leader to end and reaps it; the raw wait status, kept for later calls.
    int wait();

private:
    ChildProcess(pid_t pid, FileDescriptor out, FileDescriptor err, FileDescriptor pidfd)
        : pid_(pid), stdout_(std::move(out)), stderr_(std::move(err)), pidfd_(std::move(pidfd)) {}

    pid_t pid_;
    FileDescriptor stdout_;
    FileDescriptor stderr_;
    FileDescriptor pidfd_;
    mutable std::mutex lock_;
    std::optional<int> status_; // guarded by lock_; set once the leader is reaped
};

} // namespace RuvoHarness
