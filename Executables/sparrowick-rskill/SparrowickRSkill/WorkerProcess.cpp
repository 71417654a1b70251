#include <SparrowickRSkill/WorkerProcess.hpp>

#include <Platform/Concurrency/SpareThreads.hpp>

#include <pthread.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>

namespace SparrowickRSkill {

WorkerProcess::WorkerProcess(pid_t pid, Log log, SendSignal sendSignal)
    : pid_(pid), log_(std::move(log)), sendSignal_(std::move(sendSignal)) {}

void WorkerProcess::startReaper() {
    // A job of the runtime's, which the skill server's end waits for: the reaper logs once the worker has gone.
    Platform::Concurrency::detail::runOnSpareThread([self = shared_from_this()] {
        // A spare thread goes back to its pool under the name it came with.
        char previous[16] = {};
        (void)pthread_getname_np(pthread_self(), previous, sizeof previous);
        const std::string name(reaperThreadName.substr(0, 15));
        pthread_setname_np(pthread_self(), name.c_str());
        self->reap();
        pthread_setname_np(pthread_self(), previous);
    });
}

void WorkerProcess::reap() {
    siginfo_t info{};
    // Waits for the end without collecting, so that terminate can still signal until the lock below is taken.
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) == -1 && errno == EINTR) {
    }
    int status = 0;
    {
        const std::lock_guard guard(lock_);
        while (::waitpid(pid_, &status, 0) == -1) {
            if (errno != EINTR) {
                status = 0;
                break;
            }
        }
        isReaped_ = true;
    }
    reaped_.notify_all();
    log_("worker: pid " + std::to_string(pid_) + " " + describe(status));
}

void WorkerProcess::terminate() {
    const std::lock_guard guard(lock_);
    if (!isReaped_) {
        (void)sendSignal_(pid_, SIGKILL);
    }
}

bool WorkerProcess::isReaped() {
    const std::lock_guard guard(lock_);
    return isReaped_;
}

bool WorkerProcess::waitUntilReaped(double seconds) {
    std::unique_lock guard(lock_);
    return reaped_.wait_for(guard, std::chrono::duration<double>(seconds), [&] { return isReaped_; });
}

std::string WorkerProcess::describe(int waitStatus) {
    if ((waitStatus & 0x7f) == 0) {
        return "exited with status " + std::to_string((waitStatus >> 8) & 0xff);
    }
    return "ended by signal " + std::to_string(waitStatus & 0x7f);
}

} // namespace SparrowickRSkill
