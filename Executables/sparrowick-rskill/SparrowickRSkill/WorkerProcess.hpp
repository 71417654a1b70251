#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace SparrowickRSkill {

/// One started worker: its reaper thread collects it when it ends and logs how, and `terminate` kills it unless it
/// has been collected, under the same lock, so that a process identifier reused after collection is never hit.
class WorkerProcess : public std::enable_shared_from_this<WorkerProcess> {
public:
    using Log = std::function<void(const std::string& line)>;
    /// `kill(2)`'s shape; tests record the signals instead.
    using SendSignal = std::function<int(pid_t pid, int signal)>;

    /// The reaper's name; the kernel keeps its first 15 bytes.
    static constexpr std::string_view reaperThreadName = "com.dravix.rskill.worker.reap";

    WorkerProcess(pid_t pid, Log log, SendSignal sendSignal);

    [[nodiscard]] pid_t pid() const noexcept { return pid_; }

    /// Starts the reaper thread, which holds this process until it has collected it.
    void startReaper();
    /// Sends SIGKILL unless the process has been collected; never waits.
    void terminate();
    [[nodiscard]] bool isReaped();
    /// Waits up to `seconds` for the reaper to collect the process; true once it has.
    [[nodiscard]] bool waitUntilReaped(double seconds);

    /// "exited with status N" or "ended by signal N".
    [[nodiscard]] static std::string describe(int waitStatus);

private:
    void reap();

    const pid_t pid_;
    const Log log_;
    const SendSignal sendSignal_;
    std::mutex lock_;
    std::condition_variable reaped_;
    bool isReaped_ = false; // guarded by lock_
};

} // namespace SparrowickRSkill
