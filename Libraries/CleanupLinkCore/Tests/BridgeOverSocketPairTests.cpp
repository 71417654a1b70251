#include "BridgeTestSupport.hpp"

#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>
#include <CleanupLinkCore/Identity/ProcessCodeCheck.hpp>
#include <CleanupLinkCore/Server/CleanupBridgeServer.hpp>
#include <CleanupLinkCore/Testing/FakeBridgeEnablementProvider.hpp>
#include <CleanupLinkCore/Testing/FakeCapabilityBridgePort.hpp>
#include <CleanupLinkCore/Transport/FrameReading.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>
#include <CleanupLinkCore/Transport/SocketPairServerTransport.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace CleanupLinkCore {
namespace {

using Platform::Foundation::UUID;

constexpr const char* workerVariable = "CLEANUP_LINK_CORE_TESTS_BRIDGE_WORKER";

/// The worker's calls: "answer_of" answers a text of as many bytes as its argument says, "run_until_cancelled"
/// reports half its progress and runs until its cancellation, any other answers "ok".
BridgeInvocationResult workerScript(const Testing::FakeCapabilityBridgePort::Call& call,
                                    const CapabilityBridgePort::Progress& progress, const CapabilityBridgePort::Ask&) {
    if (call.capability == "answer_of") {
        return {std::string(static_cast<std::size_t>(*call.arguments.intValue()), 'x'), nullptr, false};
    }
    if (call.capability == "run_until_cancelled") {
        progress(0.5, std::nullopt);
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        (void)Platform::Concurrency::waitUnlessCancelled(never, lock, [] { return false; });
        return {"cancelled", nullptr, false};
    }
    return {"ok " + call.capability, nullptr, false};
}

// Started with the variable naming the executable it expects of its parent, this test program is a bridge worker
// on descriptor 3 until the stream ends.
[[maybe_unused]] const bool servesWhenAsked = [] {
    const char* expected = std::getenv(workerVariable);
    if (expected == nullptr) {
        return true;
    }
    const auto requirement =
        ProcessCodeCheck::CodeRequirement::make(*ProcessCodeCheck::requirement("A1B2C3D4E5"), expected);
    const pid_t parent = ::getppid();
    Testing::Latch ended;
    {
        CleanupBridgeServer server(
            std::make_shared<SocketPairServerTransport>(FrameChannel::make(3), [&] { ended.open(); }),
            std::make_shared<Testing::FakeCapabilityBridgePort>(workerScript),
            std::make_shared<Testing::FakeBridgeEnablementProvider>(), [](const std::string&) {},
            [&] { return ProcessCodeCheck::failure(ProcessCodeCheck::CreatorOf{3}, parent, requirement); },
            [&](FrameSender sender) { return ProcessCodeCheck::failure(ProcessCodeCheck::SentBy{sender}, parent); });
        server.start();
        ended.wait();
    }
    ::_exit(0);
}();

/// Whether every thread of `pid` has stopped, which a stop signal makes so only some time after it is sent.
bool isStopped(pid_t pid) {
    const auto tasks = std::filesystem::path("/proc") / std::to_string(pid) / "task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream file(task.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto end = stat.rfind(')');
        if (end == std::string::npos || end + 2 >= stat.size() || stat[end + 2] != 'T') {
            return false;
        }
    }
    return true;
}

std::string ownExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

/// Starts this test program as a worker with `end` as its descriptor 3; answers its pid.
pid_t startWorker(int end, const std::string& expectedParent) {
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
        if (::dup2(end, 3) != 3) { // dup2 clears close-on-exec on the copy
            ::_exit(126);
        }
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    return pid;
}

/// Starts this test program as a worker on one end of a new socket pair, the way the skill server's launcher does;
/// `started`, when given, learns its pid.
SocketPairClientTransport::Open launcher(std::string expectedParent, std::shared_ptr<std::atomic<pid_t>> started = {}) {
    return [expectedParent, started]() -> std::expected<WorkerConnection, WorkerStartFailure> {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            return std::unexpected(WorkerStartFailure::socketPairFailed);
        }
        const pid_t pid = startWorker(ends[1], expectedParent);
        ::close(ends[1]);
        if (started) {
            started->store(pid);
        }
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

// The parent made the pair and runs the expected program, so the peer check passes; a child that holds the parent's
// end is still no client: its call is refused and the worker closes the link.
TEST(BridgeOverSocketPair, AnotherProcessOnTheParentsEndIsRefused) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    const int enabled = 1;
    ASSERT_EQ(::setsockopt(ends[0], SOL_SOCKET, SO_PASSCRED, &enabled, sizeof enabled), 0);
    const pid_t worker = startWorker(ends[1], ownExecutable());
    ASSERT_GT(worker, 0);
    ::close(ends[1]);

    const UUID id = *UUID::parse("6F1C2A3B-9D4E-4F50-8A61-72B83C94D0E5");
    const std::string frames =
        makeFrame(CleanupBridgeMessage(CleanupBridgeMessage::Hello{}).encode()) +
        makeFrame(
            CleanupBridgeMessage(CleanupBridgeMessage::Request{id, CleanupBridgeCall::invoke("scan_junk", nullptr)})
                .encode());
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        const bool written = ::write(ends[0], frames.data(), frames.size()) == static_cast<ssize_t>(frames.size());
        ::_exit(written ? 0 : 1);
    }
    ASSERT_GT(stranger, 0);

    DescriptorByteSource source(ends[0]);
    std::vector<CleanupBridgeMessage> replies;
    while (const auto payload = readFrame(source)) {
        replies.push_back(CleanupBridgeMessage::decode(*payload));
    }
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(stranger, &status, 0), stranger);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(::waitpid(worker, &status, 0), worker);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the worker ends with its link";
    EXPECT_EQ(replies, (std::vector<CleanupBridgeMessage>{
                           CleanupBridgeMessage::Hello{},
                           CleanupBridgeMessage::InvocationResult{
                               id, BridgeInvocationResult::failure("untrusted_caller",
                                                                   "This rSkill only serves its declared hosts.")}}));
}

// An answer larger than a frame cannot travel: the worker answers the call with a failure in its place, and the
// calls after it are served as before.
TEST(BridgeOverSocketPair, AnAnswerTooLargeForAFrameBecomesAFailureOfItsCall) {
    Testing::Recorder log;
    CleanupBridgeClient client(std::make_shared<SocketPairClientTransport>(launcher(ownExecutable())),
                               HelloLimits(2.0, 45.0, 5.0, 3, std::make_shared<Platform::Concurrency::ManualClock>()),
                               [&](const std::string& line) { log.event(line); });
    const std::int64_t fits = maximumFramePayloadSize - 200;
    const auto served = client.invoke("answer_of", fits, {}, {}, {});
    ASSERT_NE(served.as<BridgeInvocationOutcome::Served>(), nullptr) << served.description();
    EXPECT_EQ(served.as<BridgeInvocationOutcome::Served>()->result.text.size(), static_cast<std::size_t>(fits));

    const auto refused = client.invoke("answer_of", std::int64_t(maximumFramePayloadSize), {}, {}, {});
    const auto* failure = refused.as<BridgeInvocationOutcome::Served>();
    ASSERT_NE(failure, nullptr) << refused.description();
    EXPECT_TRUE(failure->result.isError);
    EXPECT_EQ(*failure->result.structured.objectValue()->find("code"),
              Platform::Foundation::JSONValue(std::string(CleanupBridgeServer::resultTooLargeCode)));
    EXPECT_THAT(failure->result.text,
                testing::MatchesRegex("The call ran, but its answer is too large to send back from Sparrowick "
                                      "\\(4194[0-9]+ bytes encoded, at most 4194304\\)\\. .*"));

    EXPECT_EQ(client.invoke("scan_junk", nullptr, {}, {}, {}),
              BridgeInvocationOutcome::served(BridgeInvocationResult("ok scan_junk", nullptr, false)));
}

// A worker serving a slow call still answers a hello; a stopped one does not, and the wait for it ends on the clock.
TEST(BridgeOverSocketPair, AWorkerThatStoppedDoesNotAnswerWhileALiveOneDoes) {
    const auto pid = std::make_shared<std::atomic<pid_t>>(0);
    const auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    CleanupBridgeClient client(std::make_shared<SocketPairClientTransport>(launcher(ownExecutable(), pid)),
                               HelloLimits(2.0, 45.0, 5.0, 3, clock), [](const std::string&) {});
    Testing::Latch running;
    const Platform::Concurrency::Task<BridgeInvocationOutcome> call([&] {
        return client.invoke("run_until_cancelled", nullptr, [&](double, const auto&) { running.open(); }, {}, {});
    });
    running.wait();
    EXPECT_TRUE(client.workerAnswers(2.0));
    clock->waitForSleeperCount(0); // the first answer's timer has left, so the next wait is the only one

    ASSERT_EQ(::kill(*pid, SIGSTOP), 0);
    while (!isStopped(*pid)) {
        std::this_thread::yield();
    }
    const Platform::Concurrency::Task<bool> frozen([&] { return client.workerAnswers(2.0); });
    clock->waitForSleeperUntil(clock->now() + Platform::Concurrency::Duration::seconds(2.0));
    clock->advance(Platform::Concurrency::Duration::seconds(2.0));
    EXPECT_FALSE(frozen.value());

    ASSERT_EQ(::kill(*pid, SIGCONT), 0);
    call.cancel();
    EXPECT_EQ(call.value(), BridgeInvocationOutcome::cancelled());
}

// Between two calls the worker stays, with no call connected: the answer to a hello sent then is heard all the same.
// The clock never moves, so only the answer ends the wait; the bound only keeps a lost answer from hanging the run.
TEST(BridgeOverSocketPair, AWorkerKeptBetweenCallsIsHeardToAnswer) {
    const auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    Testing::Recorder log;
    CleanupBridgeClient client(std::make_shared<SocketPairClientTransport>(launcher(ownExecutable())),
                               HelloLimits(2.0, 45.0, 5.0, 3, clock),
                               [&](const std::string& line) { log.event(line); });
    ASSERT_EQ(client.invoke("scan_junk", nullptr, {}, {}, {}),
              BridgeInvocationOutcome::served(BridgeInvocationResult("ok scan_junk", nullptr, false)));

    const Platform::Concurrency::Task<bool> between([&] { return client.workerAnswers(2.0); });
    const bool heard = log.waitUntil([](const auto&, const auto& events) {
        return Testing::contains(events, "bridge: the worker still answers") ||
               Testing::contains(events, "bridge: the worker does not answer");
    });
    if (!heard) {
        clock->waitForSleeperUntil(clock->now() + Platform::Concurrency::Duration::seconds(2.0));
        clock->advance(Platform::Concurrency::Duration::seconds(2.0));
    }
    EXPECT_TRUE(between.value());
}

} // namespace
} // namespace CleanupLinkCore
