// The program itself, started the way the skill server's launcher starts it: its command line, its descriptor and
// the peer check that decides whether calls are served.
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>

#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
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

/// A bridge client whose worker is `program`, started on a new socket pair the way the launcher starts it.
CleanupLinkCore::CleanupBridgeClient clientOf(std::string program) {
    auto open = [program]() -> std::expected<WorkerConnection, WorkerStartFailure> {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            return std::unexpected(WorkerStartFailure::socketPairFailed);
        }
        const pid_t pid = start(program, {"--noUI", "rskill-worker", "--fd", "3"}, ends[1], -1);
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            return std::unexpected(WorkerStartFailure::spawnFailed);
        }
        return WorkerConnection{CleanupLinkCore::FrameChannel::make(ends[0]), [pid] {
                                    ::kill(pid, SIGKILL);
                                    int status = 0;
                                    ::waitpid(pid, &status, 0);
                                }};
    };
    return CleanupLinkCore::CleanupBridgeClient(
        std::make_shared<CleanupLinkCore::SocketPairClientTransport>(std::move(open)),
        CleanupLinkCore::HelloLimits(2.0, 45.0, 5.0, 3, std::make_shared<Platform::Concurrency::ManualClock>()),
        [](const std::string&) {});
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
    // The stand-in host in a folder of its own beside a hard link of this test program named as the skill server:
    // the same file as the parent runs, so the peer check passes. The folder stays on the test program's file
    // system, where hard links can be made.
    const auto self = fs::read_symlink("/proc/self/exe");
    const auto folder = self.parent_path() / ("demo-host-stage-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_hard_link(self, folder / "sparrowick-rskill");
    fs::copy_file(DEMO_HOST_PROGRAM, folder / "sparrowick-demo-host");
    fs::permissions(folder / "sparrowick-demo-host", fs::perms::owner_all);

    {
        auto beside = clientOf((folder / "sparrowick-demo-host").string());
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
        EXPECT_EQ(outcome, BridgeInvocationOutcome::served(CleanupLinkCore::BridgeInvocationResult::failure(
                               "untrusted_caller", "This rSkill only serves its declared hosts.")))
            << outcome.description();
    }
    fs::remove_all(folder);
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

    EXPECT_EQ(outcome,
              BridgeInvocationOutcome::served(CleanupLinkCore::BridgeInvocationResult::failure(
                                                  "untrusted_caller", "This rSkill only serves its declared hosts."))
                      .description() +
                  "\n");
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
