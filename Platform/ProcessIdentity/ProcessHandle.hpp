#pragma once

#include <Platform/ProcessIdentity/ExecutableIdentity.hpp>
#include <Platform/ProcessIdentity/UniqueDescriptor.hpp>

#include <sys/types.h>

#include <expected>

namespace Platform::ProcessIdentity {

/// The real and effective user of a process.
struct ProcessUsers {
    uid_t real = 0;
    uid_t effective = 0;
    friend bool operator==(const ProcessUsers&, const ProcessUsers&) = default;
};

/// One live process, held so that a reused process id cannot stand in for it: a pidfd, and its `/proc` directory,
/// opened before the pidfd is shown to be still alive, which proves the directory is that process's. Nothing is
/// cached: every question reads the process now.
class ProcessHandle {
public:
    /// The error is the `errno` of the step that failed (ESRCH for a process that is gone).
    [[nodiscard]] static std::expected<ProcessHandle, int> open(pid_t pid);

    /// The file the process runs now (a deleted or replaced file keeps its old identity).
    [[nodiscard]] std::expected<ExecutableIdentity, int> executable() const;
    /// From the "Uid:" line of its status.
    [[nodiscard]] std::expected<ProcessUsers, int> users() const;

    [[nodiscard]] pid_t pid() const noexcept { return pid_; }

private:
    ProcessHandle(pid_t pid, UniqueDescriptor pidfd, UniqueDescriptor directory)
        : pid_(pid), pidfd_(std::move(pidfd)), directory_(std::move(directory)) {}

    pid_t pid_;
    UniqueDescriptor pidfd_;
    UniqueDescriptor directory_;
};

} // namespace Platform::ProcessIdentity
