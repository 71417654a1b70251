#pragma once

#include <SparrowickRSkill/WorkerProcess.hpp>

#include <CleanupLinkCore/Identity/ProcessCodeCheck.hpp>
#include <CleanupLinkCore/Outcome/WorkerStartFailure.hpp>
#include <CleanupLinkCore/Transport/WorkerConnection.hpp>

#include <array>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace SparrowickRSkill {

/// Starts one worker on demand over a new socket pair, and lets it run only when the executable passes the check.
///
/// Linux has no suspended spawn: the child is forked with the executable already open, sits on a gate pipe with
/// only its final descriptors, and runs `fexecve` of that very descriptor once the parent has checked it and
/// written the gate byte. So the file that was checked is the one that runs; a path opened again could have been
/// replaced in between. A refused child is killed while it still waits at the gate. A child that cannot execute the
/// worker writes its error number to a close-on-exec report pipe, so `launch` answers `spawnFailed` for it.
class WorkerLauncher {
public:
    using Log = WorkerProcess::Log;
    /// The check of the opened executable: none when it may run, else why not.
    using Check = std::function<std::optional<std::string>(int executableDescriptor)>;
    using Launched = std::expected<CleanupLinkCore::WorkerConnection, CleanupLinkCore::WorkerStartFailure>;

    /// After the executable's path.
    static constexpr std::array<std::string_view, 4> workerArguments{"--noUI", "rskill-worker", "--fd", "3"};

    WorkerLauncher(std::filesystem::path executable, CleanupLinkCore::ProcessCodeCheck::CodeRequirement requirement,
                   Log log);
    /// With the check and the signals replaced, for tests.
    WorkerLauncher(std::filesystem::path executable, Check check, Log log, WorkerProcess::SendSignal sendSignal);

    /// One new worker; every failure is logged first.
    [[nodiscard]] Launched launch() const;

    /// A child waiting at its gate.
    struct Spawned {
        pid_t pid;
        /// The executable the child will run, open in the parent for the check.
        int executable;
        /// The gate's write end: one byte lets the child run, end of file makes it exit unrun.
        int gate;
        /// The report's read end: end of file once the child has executed the worker, else its error number.
        int report;
    };
    /// Forks the gated child with `childEnd` as its descriptor 3; none (logged) when that fails.
    [[nodiscard]] std::optional<Spawned> spawn(int childEnd) const;

    [[nodiscard]] const std::filesystem::path& executable() const noexcept { return executable_; }

private:
    std::filesystem::path executable_;
    Check check_;
    Log log_;
    WorkerProcess::SendSignal sendSignal_;
};

} // namespace SparrowickRSkill
