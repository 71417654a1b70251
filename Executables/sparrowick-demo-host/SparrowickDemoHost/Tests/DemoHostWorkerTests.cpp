// The program itself, started the way the skill server's launcher starts it: its command line, its descriptor and
// the peer check that decides whether calls are served.
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>

#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace SparrowickDemoHost {
namespace {

namespace fs = std::filesystem;
using CleanupLinkCore::BridgeInvocationOutcome;
using CleanupLinkCore::WorkerConnection;
using CleanupLinkCore::WorkerStartFailure;

/// Starts `program` with `arguments`, `descriptor3` (when not -1) as its descriptor 3 and `errors` as its standard
/// error; answers the process identifier.
pid_t start(const std::string& program, const std::vector<std::string>& arguments, int descriptor3, int errors) {
    std::vector<std::string> vector{program};
    vector.insert(vector.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : vector) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // dup2 clears close-on-exec on the copies.
        if ((descriptor3 >= 0 && ::dup2(descriptor3, 3) != 3) || (errors >= 0 && ::dup2(errors, 2) != 2)) {
            ::_exit(126);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

struct Ended {
    int status = -1;
    std::string errors;
};

/// Reads `descriptor` to its end and closes it.
std::string readAll(int descriptor) {
    std::string text;
    char buffer[512];
    ssize_t count = 0;
    while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return text;
}

/// Runs the program to its end and answers its exit status and what it wrote to standard error.
Ended run(const std::vector<std::string>& arguments, int descriptor3 = -1) {
    int pipe[2];
    EXPECT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    const pid_t pid = start(DEMO_HOST_PROGRAM, arguments, descriptor3, pipe[1]);
    ::close(pipe[1]);
    Ended ended;
    ended.errors = readAll(pipe[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

/// A started worker as the test's skill server sees it. Its end is awaited for as long as it takes: the launcher's
/// grace bounds the pace of a worker, which a test leaves out.
class WorkerEnd {
public:
    void started(pid_t pid) {
        const std::lock_guard lock(mutex_);
        pid_ = pid;
    }
    [[nodiscard]] pid_t pid() {
        const std::lock_guard lock(mutex_);
        return pid_;
    }
    /// Kills the worker unless it has been collected.
    void kill() {
        const std::lock_guard lock(mutex_);
        if (!status_ && pid_ > 0) {
            ::kill(pid_, SIGKILL);
        }
    }
    /// Collects the worker once it has ended and answers its wait status.
    int collect() {
        const std::lock_guard lock(mutex_);
        if (!status_ && pid_ > 0) {
            int status = 0;
            EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
            status_ = status;
        }
        return status_.value_or(-1);
    }

private:
    std::mutex mutex_;
    pid_t pid_ = -1;            // guarded by mutex_
    std::optional<int> status_; // guarded by mutex_
};

const std::vector<std::string> launcherArguments{"--noUI", "rskill-worker", "--fd", "3"};

/// A bridge client whose worker is `program` with `arguments`, started on a new socket pair the way the launcher
/// starts it, with `errors` (when not -1) as its standard error.
CleanupLinkCore::CleanupBridgeClient clientOf(std::string program,
                                              std::shared_ptr<WorkerEnd> end = std::make_shared<WorkerEnd>(),
                                              std::vector<std::string> arguments = launcherArguments, int errors = -1) {
    auto open = [program, end, arguments, errors]() -> std::expected<WorkerConnection, WorkerStartFailure> {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            return std::unexpected(WorkerStartFailure::socketPairFailed);
        }
        const pid_t pid = start(program, arguments, ends[1], errors);
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            return std::unexpected(WorkerStartFailure::spawnFailed);
        }
        end->started(pid);
        return WorkerConnection{CleanupLinkCore::FrameChannel::make(ends[0]),
                                [end] {
                                    end->kill();
                                    (void)end->collect();
                                },
                                [end](double) {
                                    (void)end->collect();
                                    return true;
                                }};
    };
    return CleanupLinkCore::CleanupBridgeClient(
        std::make_shared<CleanupLinkCore::SocketPairClientTransport>(std::move(open)),
        CleanupLinkCore::HelloLimits(2.0, 45.0, 5.0, 3, std::make_shared<Platform::Concurrency::ManualClock>()),
        [](const std::string&) {});
}

/// A folder of its own, on the test program's file system (where hard links can be made), holding a hard link of
/// this test program named as the skill server and a copy of each of `programs`: the workers copied there run
/// beside the same file as their parent runs, so the peer check passes.
class StagedFolder {
public:
    explicit StagedFolder(const std::vector<fs::path>& programs) {
        const auto self = fs::read_symlink("/proc/self/exe");
        path_ = self.parent_path() / ("demo-host-stage-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
        fs::create_hard_link(self, path_ / "sparrowick-rskill");
        for (const auto& program : programs) {
            fs::copy_file(program, path_ / program.filename());
            fs::permissions(path_ / program.filename(), fs::perms::owner_all);
        }
    }
    ~StagedFolder() { fs::remove_all(path_); }
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    [[nodiscard]] const fs::path& path() const noexcept { return path_; }

private:
    fs::path path_;
};

BridgeInvocationOutcome untrustedCaller() {
    return BridgeInvocationOutcome::served(CleanupLinkCore::BridgeInvocationResult::failure(
        "untrusted_caller", "This rSkill only serves its declared hosts."));
}

TEST(DemoHostWorker, AnyOtherCommandLineWritesOneLineAndExitsWithStatus2) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"--stdio"}, {"--noUI", "rskill-worker", "--fd", "0"}}) {
        const auto ended = run(arguments);
        EXPECT_EQ(ended.status, 2);
        EXPECT_EQ(ended.errors, DemoHostCommandLine::usageLine());
    }
}

TEST(DemoHostWorker, ADescriptorThatIsNoSocketEndsTheWorker) {
    const int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    const auto ended = run({"--noUI", "rskill-worker", "--fd", "3"}, file);
    ::close(file);
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.errors, "sparrowick-demo-host: descriptor 3 is not a socket\n");
}

TEST(DemoHostWorker, OnlyTheSkillServerBesideItIsServed) {
    const StagedFolder folder({DEMO_HOST_PROGRAM});
    {
        auto beside = clientOf((folder.path() / "sparrowick-demo-host").string());
        const auto outcome = beside.invoke("get_status", Platform::Foundation::JSONObject{}, {}, {}, {});
        const auto* served = outcome.as<BridgeInvocationOutcome::Served>();
        ASSERT_NE(served, nullptr) << outcome.description();
        EXPECT_TRUE(served->result.isError);
        EXPECT_TRUE(served->result.text.starts_with("[unavailable] ")) << served->result.text;
    }
    {
        // In the build folder nothing is beside it: the caller is refused.
        auto alone = clientOf(DEMO_HOST_PROGRAM);
        const auto outcome = alone.invoke("get_status", Platform::Foundation::JSONObject{}, {}, {}, {});
        EXPECT_EQ(outcome, untrustedCaller()) << outcome.description();
    }
}

// The worker ended while its first call's handler still runs, on the thread that read the call: by SIGTERM, or by
// the skill server's end, which shuts its end of the socket down and gives the worker its grace. The call is
// answered or reported cut, and the worker ends with status 0 and no sanitizer report, also when the work holds on
// past the worker's wait for it: it would read what the exit handlers destroy, so the worker ends without them.
TEST(DemoHostWorker, EndedWhileItsFirstCallRunsItEndsWithStatus0) {
    const StagedFolder folder({HELD_CALL_WORKER});
    for (const bool terminated : {true, false}) {
        for (const std::string work : {"until cancelled", "past the end"}) {
            SCOPED_TRACE(std::string(terminated ? "SIGTERM" : "the skill server's grace") + ", work held " + work);
            int errors[2];
            ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
            const auto end = std::make_shared<WorkerEnd>();
            std::vector<std::string> arguments{work};
            arguments.insert(arguments.end(), launcherArguments.begin(), launcherArguments.end());
            auto client = clientOf((folder.path() / "held-call-worker").string(), end, arguments, errors[1]);
            std::atomic<bool> holding = false;
            std::optional<BridgeInvocationOutcome> outcome;
            std::thread call([&] {
                outcome = client.invoke("scan_junk", Platform::Foundation::JSONObject{},
                                        [&](double, const std::optional<std::string>&) {
                                            holding = true;
                                            holding.notify_all();
                                        },
                                        {}, {});
            });
            holding.wait(false);
            ::close(errors[1]);
            if (terminated) {
                ::kill(end->pid(), SIGTERM);
            } else {
                client.endWorker(2.0);
            }
            call.join();
            const std::string log = readAll(errors[0]);
            const int status = end->collect();

            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n" << log;
            EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
            EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
            ASSERT_TRUE(outcome);
            EXPECT_TRUE(outcome->as<BridgeInvocationOutcome::Served>() ||
                        *outcome == BridgeInvocationOutcome::lost(true))
                << outcome->description();
            EXPECT_EQ(log.find("sparrowick-demo-host: ending on TERM\n") != std::string::npos, terminated) << log;
            EXPECT_EQ(log.find("sparrowick-demo-host: work still running after 0.1 s; ending without it\n") !=
                          std::string::npos,
                      work == "past the end")
                << log;
        }
    }
}

// The worker's log goes to the agent host's standard error: once nobody reads that, a line is dropped and the
// worker serves on.
TEST(DemoHostWorker, ALogLineNobodyReadsLeavesTheWorkerServing) {
    int errors[2];
    ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    ::close(errors[0]);
    const auto end = std::make_shared<WorkerEnd>();
    auto client = clientOf(DEMO_HOST_PROGRAM, end, launcherArguments, errors[1]);
    for (int call = 0; call < 2; ++call) {
        const auto outcome = client.invoke("get_status", Platform::Foundation::JSONObject{}, {}, {}, {});
        EXPECT_EQ(outcome, untrustedCaller()) << outcome.description();
    }
    ::close(errors[1]);
    client.endWorker(2.0);
    const int status = end->collect();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

// A process makes the pair, starts the staged worker, hands its end to a child and then runs the staged skill server,
// so the worker's check of its parent passes. The child's call is still refused: its frames are the child's.
TEST(DemoHostWorker, AProcessHandedTheSkillServersEndIsRefused) {
    const std::string staged = STAGED_PROGRAMS;
    int input[2];
    int output[2];
    int errors[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    std::vector<std::string> arguments{HANDOVER_PEER, staged + "/sparrowick-rskill", staged + "/sparrowick-demo-host"};
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t peer = ::fork();
    if (peer == 0) {
        if (::dup2(input[0], 0) != 0 || ::dup2(output[1], 1) != 1 || ::dup2(errors[1], 2) != 2) {
            ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ASSERT_GT(peer, 0);
    for (const int descriptor : {input[0], output[1], errors[1]}) {
        ::close(descriptor);
    }
    // The child and the worker hold the output until they end; the skill server ends with its input.
    const std::string outcome = readAll(output[0]);
    ::close(input[1]);
    const std::string log = readAll(errors[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(peer, &status, 0), peer);

    EXPECT_EQ(outcome, untrustedCaller().description() + "\n");
    EXPECT_NE(log.find("sparrowick-demo-host: bridge: the client is not trusted: the message was sent by pid "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("sparrowick-demo-host: bridge: invoke refused, the client is not trusted\n"), std::string::npos)
        << log;
    // The parent passed its own check: the refusal is the frames' alone, and no call started.
    EXPECT_EQ(log.find("not trusted: the socket"), std::string::npos) << log;
    EXPECT_EQ(log.find("does not satisfy the requirement"), std::string::npos) << log;
    EXPECT_EQ(log.find(" started\n"), std::string::npos) << log;
}

} // namespace
} // namespace SparrowickDemoHost
