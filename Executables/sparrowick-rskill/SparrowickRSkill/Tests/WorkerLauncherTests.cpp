/*
 * Starts a real child process through WorkerLauncher and checks it from outside: by the report it
 * sends over its channel, the lines that are logged, the signals that are sent and the descriptors
 * this process holds before and after. Environment variables steer the child, so they are set
 * before the launch. The child's pid is cut from the first log line and used to build the exact
 * line that announces its end. That line comes at its own time, so the tests wait for it rather
 * than read it at once.
 */
#include <SparrowickRSkill/WorkerLauncher.hpp>

#include <CleanupLinkCore/Transport/FrameChannel.hpp>
#include <CleanupLinkCore/Transport/FrameReading.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace SparrowickRSkill {
namespace {

using CleanupLinkCore::WorkerStartFailure;
using testing::ElementsAre;
using testing::HasSubstr;

/// Lines as they are logged, with a wait for one that has not come yet. The waits end with the test worker,
/// which exits by itself; the bound only keeps a broken launcher from hanging the run.
class Recorder {
public:
    // The returned function points back to this recorder, which therefore has to stay alive as
    // long as anything may still log through it.
    WorkerProcess::Log log() {
        return [this](const std::string& line) {
            const std::lock_guard guard(mutex_);
            lines_.push_back(line);
            changed_.notify_all();
        };
    }
    std::vector<std::string> lines() {
        const std::lock_guard guard(mutex_);
        return lines_;
    }
    bool waitFor(const std::string& line) {
        std::unique_lock guard(mutex_);
        // The search covers lines logged before the call too, so a line that is already there
        // returns at once. The whole line has to match, and the result is false when the two
        // minutes run out.
        return changed_.wait_for(guard, std::chrono::minutes(2),
                                 [&] { return std::ranges::find(lines_, line) != lines_.end(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

// Notes each signal and then really sends it, so a test can count signals while the worker still
// feels them.
struct Signals {
    std::mutex mutex;
    std::vector<std::pair<pid_t, int>> sent;
    WorkerProcess::SendSignal function() {
        return [this](pid_t pid, int signal) {
            {
                // The lock covers the note alone and is released before the kill.
                const std::lock_guard guard(mutex);
                sent.emplace_back(pid, signal);
            }
            return ::kill(pid, signal);
        };
    }
    std::size_t count() {
        const std::lock_guard guard(mutex);
        return sent.size();
    }
};

// The result is a sorted set, which set_difference and includes rely on when two snapshots are
// compared.
std::set<std::string> openDescriptors() {
    std::set<std::string> names;
    DIR* folder = ::opendir("/proc/self/fd");
    const auto own = std::to_string(::dirfd(folder));
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        // Reading the folder takes a descriptor of its own, which is closed again below. Counting
        // it would put a descriptor into the snapshot that no longer exists.
        if (name != "." && name != ".." && name != own) {
            names.insert(name);
        }
    }
    ::closedir(folder);
    return names;
}

/// The worker's variables for one test, removed again after it.
class WorkerEnvironment {
public:
    // The variables go into this process's own environment, from which the launched worker gets
    // its copy. The object must exist before launch is called.
    WorkerEnvironment(std::initializer_list<std::pair<std::string, std::string>> variables) : variables_(variables) {
        for (const auto& [name, value] : variables_) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~WorkerEnvironment() {
        for (const auto& [name, value] : variables_) {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> variables_;
};

WorkerLauncher::Check allowAll() {
    // An empty optional lets the worker run; a string would refuse it and give the reason.
    return [](int) { return std::optional<std::string>(); };
}

/// The one frame the worker sends, read until the channel ends.
std::string readReport(const std::shared_ptr<CleanupLinkCore::FrameChannel>& channel) {
    std::mutex mutex;
    std::condition_variable done;
    std::string report;
    bool closed = false;
    // The test worker ends the stream by exiting. One started with RSKILL_TEST_WAIT waits for this
    // side to close first, so reading its report this way would last until the bound below.
    channel->startReading(
        [&](std::string payload) {
            const std::lock_guard guard(mutex);
            report += payload;
        },
        [&] {
            const std::lock_guard guard(mutex);
            closed = true;
            done.notify_all();
        });
    std::unique_lock guard(mutex);
    done.wait_for(guard, std::chrono::minutes(2), [&] { return closed; });
    return report;
}

// Returns the matching lines in report order without their prefix: for "fd:", the line
// "fd:0:/dev/null" gives "0:/dev/null".
std::vector<std::string> linesWith(const std::string& report, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream stream(report);
    for (std::string line; std::getline(stream, line);) {
        if (line.starts_with(prefix)) {
            found.push_back(line.substr(prefix.size()));
        }
    }
    return found;
}

/// Whether the thread `thread` of this process waits inside a send.
bool isBlockedSending(pid_t thread) {
    // Zero means that the writing thread has not published its id yet.
    if (thread == 0) {
        return false;
    }
    // For a blocked thread the kernel starts this file with the number of the system call it is
    // in; for a running one it holds the word "running", which never equals a number.
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string number;
    file >> number;
    return number == std::to_string(SYS_sendto);
}

TEST(WorkerLauncher, WorkerGetsItsVectorDescriptorsAndACleanedEnvironment) {
    // Three probes in one launch: the exit status to expect, a variable that must be dropped and
    // one that must get through.
    const WorkerEnvironment environment{{"RSKILL_TEST_EXIT", "7"}, {"LD_RSKILL_PROBE", "1"}, {"RSKILL_TEST_KEPT", "1"}};
    Recorder recorder;
    const WorkerLauncher launcher(RSKILL_TEST_WORKER, allowAll(), recorder.log(), Signals{}.function());
    const auto before = openDescriptors();
    auto connection = launcher.launch();
    ASSERT_TRUE(connection.has_value());
    auto after = openDescriptors();
    std::vector<std::string> added;
    // Both snapshots are needed: the difference finds what the launch left open, and the inclusion
    // below shows that it closed nothing that was open before.
    std::ranges::set_difference(after, before, std::back_inserter(added));
    EXPECT_EQ(added.size(), 1u) << "only the parent end stays";
    EXPECT_TRUE(std::ranges::includes(after, before));

    const auto report = readReport(connection->channel);
    EXPECT_THAT(linesWith(report, "arg:"), ElementsAre(RSKILL_TEST_WORKER, "--noUI", "rskill-worker", "--fd", "3"));
    const auto descriptors = linesWith(report, "fd:");
    // Exactly the three standard descriptors and the channel. A fifth entry would be a descriptor
    // of this process that leaked into the worker.
    ASSERT_EQ(descriptors.size(), 4u) << report;
    EXPECT_EQ(descriptors[0], "0:/dev/null");
    EXPECT_EQ(descriptors[1], "1:/dev/null");
    EXPECT_THAT(descriptors[2], testing::StartsWith("2:"));
    EXPECT_THAT(descriptors[3], testing::StartsWith("3:socket:"));
    // LD_RSKILL_PROBE was set as well, so its absence here shows that the launcher removed it.
    EXPECT_THAT(linesWith(report, "env:"), ElementsAre("RSKILL_TEST_KEPT"));

    const auto lines = recorder.lines();
    ASSERT_FALSE(lines.empty());
    ASSERT_THAT(lines[0], testing::MatchesRegex("worker: started pid [0-9]+"));
    const auto pid = lines[0].substr(std::string("worker: started pid ").size());
    EXPECT_TRUE(recorder.waitFor("worker: pid " + pid + " exited with status 7"));
}

TEST(WorkerLauncher, RefusedWorkerIsKilledBeforeItRuns) {
    const auto marker = std::filesystem::temp_directory_path() / ("rskill-marker-" + std::to_string(::getpid()));
    // A marker left from an earlier run would look like proof that the refused worker ran.
    std::filesystem::remove(marker);
    const WorkerEnvironment environment{{"RSKILL_TEST_MARKER", marker.string()}};
    Recorder recorder;
    Signals signals;
    // Stays at -1 unless the check is called with a real descriptor.
    int checked = -1;
    const WorkerLauncher launcher(
        RSKILL_TEST_WORKER,
        [&](int descriptor) {
            checked = descriptor;
            return std::optional<std::string>("not the expected executable");
        },
        recorder.log(), signals.function());
    const auto before = openDescriptors();
    const auto connection = launcher.launch();
    ASSERT_FALSE(connection.has_value());
    EXPECT_EQ(connection.error(), WorkerStartFailure::codeCheckFailed);
    EXPECT_GE(checked, 0);
    const auto lines = recorder.lines();
    ASSERT_FALSE(lines.empty());
    ASSERT_THAT(lines[0], testing::MatchesRegex(
                              "worker: refused rskill-test-worker \\(pid [0-9]+\\): not the expected executable"));
    // Cuts the digits out of the text: from "(pid 123): not the expected executable" the first
    // step leaves "123): not the…", the second "123".
    const auto pidText = lines[0].substr(lines[0].find("(pid ") + 5);
    const auto pid = pidText.substr(0, pidText.find(')'));
    // The end of the process is awaited before the marker is looked for. Once it is gone it can no
    // longer create the file, so a missing file is conclusive.
    EXPECT_TRUE(recorder.waitFor("worker: pid " + pid + " ended by signal 9"));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(openDescriptors(), before);
    // The refusal itself must send the one signal, without any call to terminate.
    ASSERT_EQ(signals.count(), 1u);
    EXPECT_EQ(signals.sent[0].second, SIGKILL);
}

TEST(WorkerLauncher, MissingExecutableIsASpawnFailure) {
    Recorder recorder;
    const WorkerLauncher launcher("/nonexistent/rskill/Worker", allowAll(), recorder.log(), Signals{}.function());
    const auto before = openDescriptors();
    const auto connection = launcher.launch();
    ASSERT_FALSE(connection.has_value());
    EXPECT_EQ(connection.error(), WorkerStartFailure::spawnFailed);
    // The log names the file without its folder, and there is no "started" line because no worker
    // came to run.
    EXPECT_THAT(recorder.lines(), ElementsAre("worker: cannot start Worker (No such file or directory)"));
    EXPECT_EQ(openDescriptors(), before);
}

TEST(WorkerLauncher, ExecutableThatCannotRunIsASpawnFailure) {
    // Both open and pass the check; only the exec of the checked descriptor fails, after the gate opens.
    struct Case {
        const char* name;
        std::filesystem::perms permissions;
        const char* error;
    };
    const Case cases[] = {
        {"NotExecutable", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
         "Permission denied"},
        {"NotAProgram", std::filesystem::perms::owner_all, "Exec format error"},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("rskill-unrunnable-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        const auto path = folder / c.name;
        {
            std::ofstream file(path, std::ios::binary);
            // These bytes are neither an ELF header nor a "#!" line, so the kernel rejects the
            // second file by its content. The first one already fails for its missing execute
            // permission.
            file << std::string(64, '\x7f');
        }
        std::filesystem::permissions(path, c.permissions);
        Recorder recorder;
        Signals signals;
        const WorkerLauncher launcher(path, allowAll(), recorder.log(), signals.function());
        const auto before = openDescriptors();
        const auto connection = launcher.launch();
        ASSERT_FALSE(connection.has_value()) << c.name;
        EXPECT_EQ(connection.error(), WorkerStartFailure::spawnFailed) << c.name;
        // The failed exec has to come back to the caller as the only logged line, with neither a
        // start nor an end of a worker beside it.
        EXPECT_THAT(recorder.lines(), ElementsAre(std::string("worker: cannot start ") + c.name + " (" + c.error + ")"))
            << c.name;
        EXPECT_EQ(openDescriptors(), before) << c.name;
        EXPECT_EQ(signals.count(), 0u) << c.name;
    }
    std::filesystem::remove_all(folder);
}

// Once a child has been collected, the system may give its pid to another process, so a late
// terminate must not send anything.
TEST(WorkerProcess, TerminateAfterTheReapSendsNothing) {
    Recorder recorder;
    Signals signals;
    const WorkerLauncher launcher(RSKILL_TEST_WORKER, allowAll(), recorder.log(), signals.function());
    auto connection = launcher.launch();
    ASSERT_TRUE(connection.has_value());
    (void)readReport(connection->channel);
    const auto pid = recorder.lines().at(0).substr(std::string("worker: started pid ").size());
    // The exit line has to be seen before terminate is called; otherwise the worker might still be
    // there to receive a signal.
    ASSERT_TRUE(recorder.waitFor("worker: pid " + pid + " exited with status 0"));
    connection->terminate();
    EXPECT_EQ(signals.count(), 0u);
}

TEST(WorkerProcess, TerminateKillsARunningWorkerAndRacesTheReaperSafely) {
    // Keeps the worker alive until its stream ends, so that terminate meets a running process.
    const WorkerEnvironment environment{{"RSKILL_TEST_WAIT", "1"}};
    Recorder recorder;
    Signals signals;
    const WorkerLauncher launcher(RSKILL_TEST_WORKER, allowAll(), recorder.log(), signals.function());
    auto connection = launcher.launch();
    ASSERT_TRUE(connection.has_value());
    const auto pid = recorder.lines().at(0).substr(std::string("worker: started pid ").size());
    std::vector<std::jthread> terminators;
    for (int index = 0; index < 4; ++index) {
        terminators.emplace_back([&] { connection->terminate(); });
    }
    // Clearing the vector joins the threads, so all four terminate calls have returned before the
    // wait starts.
    terminators.clear();
    EXPECT_TRUE(recorder.waitFor("worker: pid " + pid + " ended by signal 9"));
    // Closed only now, because an earlier close would let the worker leave by itself with status 0
    // instead of by the signal.
    connection->channel->close();
}

// The skill server ends its worker past a write that a frozen worker holds up: a live worker leaves by itself at
// the end of its stream, a frozen one is killed, and either is collected by the time `endWorker` returns.
TEST(WorkerLauncher, EndingTheWorkerLetsALiveOneGoAndKillsAFrozenOne) {
    struct Case {
        const char* name;
        bool frozen;
        // Passed to endWorker: 120 gives the live worker ample time to leave, 0 gives the frozen
        // one none.
        double grace;
        const char* end;
    };
    const Case cases[] = {
        {"a live worker", false, 120.0, "exited with status 0"},
        {"a frozen worker, its write stuck", true, 0.0, "ended by signal 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkerEnvironment environment{{"RSKILL_TEST_WAIT", "1"}};
        Recorder recorder;
        Signals signals;
        const WorkerLauncher launcher(RSKILL_TEST_WORKER, allowAll(), recorder.log(), signals.function());
        CleanupLinkCore::SocketPairClientTransport transport([&] { return launcher.launch(); });
        // Shared with the handler, which a frame read as the transport goes may still be running after this case.
        struct Report {
            std::mutex mutex;
            std::condition_variable changed;
            bool arrived = false;
        };
        const auto report = std::make_shared<Report>();
        const auto connected = transport.connect(
            [report](std::string) {
                const std::lock_guard guard(report->mutex);
                report->arrived = true;
                report->changed.notify_all();
            },
            [] {});
        ASSERT_TRUE(connected.has_value());
        {
            // Its report is written before it waits for the end of its stream; a report that arrived before the
            // connection took its handler is told by the connection's answer.
            std::unique_lock guard(report->mutex);
            report->arrived = report->arrived || *connected == CleanupLinkCore::ConnectedWorker::answered;
            report->changed.wait(guard, [&] { return report->arrived; });
        }
        const auto pid = recorder.lines().at(0).substr(std::string("worker: started pid ").size());
        std::jthread writer;
        if (c.frozen) {
            // Sent directly and not through the recorded function, so the count at the end holds
            // only what endWorker caused.
            ASSERT_EQ(::kill(std::stoi(pid), SIGSTOP), 0);
            // Frames until the socket is full: the last write blocks, holding the transport and the channel.
            std::atomic<pid_t> writing = 0;
            writer = std::jthread([&] {
                // The folder under /proc/self/task is named by the kernel's thread id, which
                // std::thread::id does not give.
                writing = static_cast<pid_t>(::syscall(SYS_gettid));
                const std::string frame(CleanupLinkCore::maximumFramePayloadSize, 'x');
                // The loop ends when send reports failure. endWorker must bring that about even
                // for the write that is stuck, or the join at the end of this case would hang.
                while (transport.send(frame)) {
                }
            });
            // Without this wait endWorker could run before the socket is full, and the case of a
            // held-up write would not be tested.
            while (!isBlockedSending(writing)) {
                std::this_thread::yield();
            }
        }
        transport.endWorker(c.grace);
        EXPECT_TRUE(recorder.waitFor("worker: pid " + pid + " " + c.end)) << testing::PrintToString(recorder.lines());
        // The live worker must go without any signal, the frozen one with exactly one.
        EXPECT_EQ(signals.count(), c.frozen ? 1u : 0u);
    }
}

// In a Linux wait status the exit code sits in bits 8 to 15 and the signal in the low seven bits,
// so 7 << 8 reads as status 7. The 0x80 bit flags a core dump and must be masked off: 15 | 0x80 is
// still signal 15.
TEST(WorkerProcess, DescribesWaitStatuses) {
    EXPECT_EQ(WorkerProcess::describe(7 << 8), "exited with status 7");
    EXPECT_EQ(WorkerProcess::describe(0), "exited with status 0");
    EXPECT_EQ(WorkerProcess::describe(9), "ended by signal 9");
    EXPECT_EQ(WorkerProcess::describe(15 | 0x80), "ended by signal 15");
}

} // namespace
} // namespace SparrowickRSkill
