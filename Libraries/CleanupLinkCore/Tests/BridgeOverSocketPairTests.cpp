#include "BridgeTestSupport.hpp"

#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>
#include <CleanupLinkCore/Identity/ProcessCodeCheck.hpp>
#include <CleanupLinkCore/Server/CleanupBridgeServer.hpp>
#include <CleanupLinkCore/Testing/FakeBridgeEnablementProvider.hpp>
#include <CleanupLinkCore/Testing/FakeCapabilityBridgePort.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>
#include <CleanupLinkCore/Transport/SocketPairServerTransport.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace CleanupLinkCore {
namespace {

constexpr const char* workerVariable = "CLEANUP_LINK_CORE_TESTS_BRIDGE_WORKER";

// Started with the variable naming the executable it expects of its parent, this test program is a bridge worker
// on descriptor 3 until the stream ends.
[[maybe_unused]] const bool servesWhenAsked = [] {
    const char* expected = std::getenv(workerVariable);
    if (expected == nullptr) {
        return true;
    }
    const auto requirement =
        ProcessCodeCheck::CodeRequirement::make(*ProcessCodeCheck::requirement("A1B2C3D4E5"), expected);
    Testing::Latch ended;
    {
        CleanupBridgeServer server(
            std::make_shared<SocketPairServerTransport>(FrameChannel::make(3), [&] { ended.open(); }),
            std::make_shared<Testing::FakeCapabilityBridgePort>(),
            std::make_shared<Testing::FakeBridgeEnablementProvider>(), [](const std::string&) {},
            [&] { return ProcessCodeCheck::failure(ProcessCodeCheck::CreatorOf{3}, ::getppid(), requirement); });
        server.start();
        ended.wait();
    }
    ::_exit(0);
}();

std::string ownExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

/// Starts this test program as a worker on one end of a new socket pair, the way the skill server's launcher does.
SocketPairClientTransport::Open launcher(std::string expectedParent) {
    return [expectedParent]() -> std::expected<WorkerConnection, WorkerStartFailure> {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            return std::unexpected(WorkerStartFailure::socketPairFailed);
        }
        std::vector<std::string> variables{std::string(workerVariable) + "=" + expectedParent};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            variables.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (auto& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        std::string program = ownExecutable();
        char* argv[] = {program.data(), nullptr};
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::dup2(ends[1], 3) != 3) { // dup2 clears close-on-exec on the copy
                ::_exit(126);
            }
            ::execve(program.c_str(), argv, envp.data());
            ::_exit(127);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            return std::unexpected(WorkerStartFailure::spawnFailed);
        }
        return WorkerConnection{FrameChannel::make(ends[0]), [pid] {
                                    ::kill(pid, SIGTERM);
                                    int status = 0;
                                    ::waitpid(pid, &status, 0);
                                }};
    };
}

TEST(BridgeOverSocketPair, AWorkerServesTheParentItExpects) {
    struct Case {
        const char* name;
        std::string expectedParent;
        BridgeInvocationResult result;
    };
    const Case cases[] = {
        {"its parent runs the expected program", ownExecutable(),
         BridgeInvocationResult("ok scan_junk", nullptr, false)},
        {"its parent runs another program", "/bin/cat",
         BridgeInvocationResult::failure("untrusted_caller", "This rSkill only serves its declared hosts.")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Testing::Recorder log;
        {
            CleanupBridgeClient client(
                std::make_shared<SocketPairClientTransport>(launcher(testCase.expectedParent)),
                HelloLimits(2.0, 45.0, 5.0, 3, std::make_shared<Platform::Concurrency::ManualClock>()),
                [&](const std::string& line) { log.event(line); });
            const auto outcome = client.invoke("scan_junk", nullptr, {}, {}, {});
            EXPECT_EQ(outcome, BridgeInvocationOutcome::served(testCase.result)) << outcome.description();
        }
    }
}

} // namespace
} // namespace CleanupLinkCore
