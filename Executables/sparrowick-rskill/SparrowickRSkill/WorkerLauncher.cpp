#include <SparrowickRSkill/WorkerLauncher.hpp>

#include <CleanupLinkCore/Transport/FrameChannel.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

extern char** environ;

namespace SparrowickRSkill {

namespace {

using CleanupLinkCore::WorkerStartFailure;
namespace CodeCheck = CleanupLinkCore::ProcessCodeCheck;

/// Descriptors the child moves its sources from: none of them can be a target (0 to 5).
constexpr int liftBase = 10;

void closeDescriptor(int& descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

/// The server's environment without "LD_" variables: a preloaded library would run inside the checked worker.
std::vector<std::string> workerEnvironment() {
    std::vector<std::string> kept;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "LD_", 3) != 0) {
            kept.emplace_back(*entry);
        }
    }
    return kept;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (auto& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

/// Writes the gate byte with SIGPIPE held back on this thread: a child already gone gives EPIPE, not the end of
/// the server. A SIGPIPE raised here is taken off the thread before the mask is restored.
bool openGate(int gate) {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const char byte = 1;
    ssize_t written = -1;
    do {
        written = ::write(gate, &byte, 1);
    } while (written == -1 && errno == EINTR);
    if (written == -1 && errno == EPIPE) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &none) == -1 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written == 1;
}

/// In the child: writes the current error number to the report pipe and exits, so the parent hears why it could not
/// start. Async-signal-safe.
[[noreturn]] void failChild(int report) {
    const int error = errno;
    while (::write(report, &error, sizeof error) == -1 && errno == EINTR) {
    }
    ::_exit(127);
}

/// In the child, between fork and exec: async-signal-safe calls only. `report` is close-on-exec, so a successful
/// exec closes it and the parent reads end of file; every failure writes its error number there instead.
[[noreturn]] void runGatedChild(int childEnd, int executable, int gateRead, int report, char* const* argv,
                                char* const* envp) {
    const auto putNull = [report](int target, int flags) {
        const int opened = ::open("/dev/null", flags);
        if (opened < 0) {
            failChild(report);
        }
        if (opened != target) {
            if (::dup2(opened, target) < 0) {
                failChild(report);
            }
            ::close(opened);
        }
    };
    putNull(0, O_RDONLY);
    putNull(1, O_WRONLY);
    // The sources sit at 10 and above, so these never overwrite one another.
    if (::dup2(childEnd, 3) < 0 || ::fcntl(3, F_SETFD, 0) < 0 || ::dup3(executable, 4, O_CLOEXEC) < 0 ||
        ::dup3(gateRead, 5, O_CLOEXEC) < 0 || ::dup3(report, 6, O_CLOEXEC) < 0) {
        failChild(report);
    }
    if (::close_range(7, ~0U, 0) < 0) {
        for (int descriptor = 7; descriptor < 65536; ++descriptor) {
            ::close(descriptor);
        }
    }
    char byte = 0;
    ssize_t count = -1;
    do {
        count = ::read(5, &byte, 1);
    } while (count == -1 && errno == EINTR);
    if (count != 1) {
        // Refused: the parent is not listening for a report.
        ::_exit(127);
    }
    ::fexecve(4, argv, envp);
    failChild(6);
}

/// The child's report after its gate opened: none once it has executed the worker, else the error that stopped it.
std::optional<int> startError(int report) {
    int error = 0;
    ssize_t count = -1;
    do {
        count = ::read(report, &error, sizeof error);
    } while (count == -1 && errno == EINTR);
    if (count == static_cast<ssize_t>(sizeof error)) {
        return error;
    }
    return std::nullopt;
}

} // namespace

WorkerLauncher::WorkerLauncher(std::filesystem::path executable, CodeCheck::CodeRequirement requirement, Log log)
    : WorkerLauncher(
          std::move(executable),
          [requirement = std::move(requirement)](int descriptor) {
              return CodeCheck::failure(CodeCheck::Executable{descriptor}, requirement);
          },
          std::move(log), [](pid_t pid, int signal) { return ::kill(pid, signal); }) {}

WorkerLauncher::WorkerLauncher(std::filesystem::path executable, Check check, Log log,
                               WorkerProcess::SendSignal sendSignal)
    : executable_(std::move(executable)), check_(std::move(check)), log_(std::move(log)),
      sendSignal_(std::move(sendSignal)) {}

std::optional<WorkerLauncher::Spawned> WorkerLauncher::spawn(int childEnd) const {
    const auto name = executable_.filename().string();
    const auto cannotStart = [&](int error) {
        log_("worker: cannot start " + name + " (" + std::strerror(error) + ")");
        return std::nullopt;
    };
    int executable = ::open(executable_.c_str(), O_RDONLY | O_CLOEXEC);
    if (executable < 0) {
        return cannotStart(errno);
    }
    std::vector<std::string> arguments{executable_.string()};
    arguments.insert(arguments.end(), workerArguments.begin(), workerArguments.end());
    auto argv = pointers(arguments);
    auto environment = workerEnvironment();
    auto envp = pointers(environment);

    int gate[2] = {-1, -1};
    int report[2] = {-1, -1};
    int lifted[4] = {-1, -1, -1, -1};
    const auto release = [&] {
        closeDescriptor(gate[0]);
        closeDescriptor(report[1]);
        for (auto& descriptor : lifted) {
            closeDescriptor(descriptor);
        }
    };
    const auto fail = [&](int error) {
        release();
        closeDescriptor(gate[1]);
        closeDescriptor(report[0]);
        closeDescriptor(executable);
        return cannotStart(error);
    };
    if (::pipe2(gate, O_CLOEXEC) < 0 || ::pipe2(report, O_CLOEXEC) < 0) {
        return fail(errno);
    }
    const int sources[4] = {childEnd, executable, gate[0], report[1]};
    for (int index = 0; index < 4; ++index) {
        lifted[index] = ::fcntl(sources[index], F_DUPFD_CLOEXEC, liftBase);
        if (lifted[index] < 0) {
            return fail(errno);
        }
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        runGatedChild(lifted[0], lifted[1], lifted[2], lifted[3], argv.data(), envp.data());
    }
    if (pid < 0) {
        return fail(errno);
    }
    release();
    return Spawned{pid, executable, gate[1], report[0]};
}

WorkerLauncher::Launched WorkerLauncher::launch() const {
    int pair[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) < 0) {
        log_(std::string("worker: socketpair failed (") + std::strerror(errno) + ")");
        return std::unexpected(WorkerStartFailure::socketPairFailed);
    }
    int& parentEnd = pair[0];
    int& childEnd = pair[1];
    auto spawned = spawn(childEnd);
    closeDescriptor(childEnd);
    if (!spawned) {
        closeDescriptor(parentEnd);
        return std::unexpected(WorkerStartFailure::spawnFailed);
    }
    const auto process = std::make_shared<WorkerProcess>(spawned->pid, log_, sendSignal_);
    const auto refused = check_(spawned->executable);
    closeDescriptor(spawned->executable);
    if (refused) {
        log_("worker: refused " + executable_.filename().string() + " (pid " + std::to_string(spawned->pid) +
             "): " + *refused);
        process->terminate();
        closeDescriptor(spawned->gate);
        closeDescriptor(spawned->report);
        process->startReaper();
        closeDescriptor(parentEnd);
        return std::unexpected(WorkerStartFailure::codeCheckFailed);
    }
    // A child gone before the byte is collected and logged by its reaper; the channel then ends at once.
    (void)openGate(spawned->gate);
    closeDescriptor(spawned->gate);
    // Blocks only until the child has executed the worker or failed to: it never waits on anything else.
    const auto error = startError(spawned->report);
    closeDescriptor(spawned->report);
    if (error) {
        log_("worker: cannot start " + executable_.filename().string() + " (" + std::strerror(*error) + ")");
        // The child exits right after its report and never ran the worker; it is collected here, not reported.
        int status = 0;
        while (::waitpid(spawned->pid, &status, 0) == -1 && errno == EINTR) {
        }
        closeDescriptor(parentEnd);
        return std::unexpected(WorkerStartFailure::spawnFailed);
    }
    log_("worker: started pid " + std::to_string(spawned->pid));
    process->startReaper();
    auto channel = CleanupLinkCore::FrameChannel::make(parentEnd);
    return CleanupLinkCore::WorkerConnection{std::move(channel), [process] { process->terminate(); },
                                             [process](double seconds) { return process->waitUntilReaped(seconds); }};
}

} // namespace SparrowickRSkill
