#include <SparrowickRSkill/CapabilityToolHandling.hpp>

#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>
#include <CleanupLinkCore/Server/CleanupBridgeServer.hpp>
#include <CleanupLinkCore/Testing/FakeBridgeEnablementProvider.hpp>
#include <CleanupLinkCore/Testing/FakeCapabilityBridgePort.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>
#include <CleanupLinkCore/Transport/SocketPairServerTransport.hpp>

#include <Platform/SkillServer/RSkillServer.hpp>
#include <Platform/SkillServer/Testing/HostPipes.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace SparrowickRSkill {
namespace {

using CleanupLinkCore::BridgeInvocationResult;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Foundation::JSONObject;
using Platform::SkillServer::RSkillServer;

/// A worker in this process on one end of a socket pair, which starts serving, and so says its first hello, only
/// on `start`: until then what it is sent waits in the socket. Ending it as the launcher's connection does
/// (`terminate`) counts as a kill when it had not ended by itself.
class WorkerStartedLate {
public:
    WorkerStartedLate() : state_(std::make_shared<State>()) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
            parentEnd_ = ends[0];
            state_->childEnd = ends[1];
        }
    }

    /// What the launcher would hand the bridge for it.
    CleanupLinkCore::WorkerConnection connection() const {
        return {CleanupLinkCore::FrameChannel::make(parentEnd_),
                [state = state_] {
                    std::unique_ptr<CleanupLinkCore::CleanupBridgeServer> server;
                    {
                        const std::lock_guard lock(state->mutex);
                        state->killed = state->killed || !state->ended;
                        state->ended = true;
                        server = std::move(state->server);
                    }
                    state->changed.notify_all();
                },
                [state = state_](double seconds) {
                    std::unique_lock lock(state->mutex);
                    return state->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                                   [&] { return state->ended; });
                }};
    }

    void start() const {
        const std::lock_guard lock(state_->mutex);
        if (state_->ended) {
            return;
        }
        state_->started = true;
        state_->server = std::make_unique<CleanupLinkCore::CleanupBridgeServer>(
            std::make_shared<CleanupLinkCore::SocketPairServerTransport>(
                CleanupLinkCore::FrameChannel::make(state_->childEnd),
                [state = state_] {
                    {
                        const std::lock_guard lock(state->mutex);
                        state->ended = true;
                    }
                    state->changed.notify_all();
                }),
            std::make_shared<CleanupLinkCore::Testing::FakeCapabilityBridgePort>(
                [](const auto& call, const auto&, const auto&) {
                    return BridgeInvocationResult("served " + call.capability, JSONObject{}, false);
                }),
            std::make_shared<CleanupLinkCore::Testing::FakeBridgeEnablementProvider>(), [](const std::string&) {},
            [] { return std::optional<std::string>(); },
            [](CleanupLinkCore::FrameSender) { return std::optional<std::string>(); });
        state_->server->start();
    }

    [[nodiscard]] bool ended() const {
        const std::lock_guard lock(state_->mutex);
        return state_->ended;
    }
    [[nodiscard]] bool killed() const {
        const std::lock_guard lock(state_->mutex);
        return state_->killed;
    }

private:
    struct State {
        ~State() {
            if (!started && childEnd >= 0) {
                ::close(childEnd);
            }
        }

        std::mutex mutex;
        std::condition_variable changed;
        int childEnd = -1;
        bool started = false;                                         // guarded by mutex
        std::unique_ptr<CleanupLinkCore::CleanupBridgeServer> server; // guarded by mutex
        bool ended = false;                                           // guarded by mutex
        bool killed = false;                                          // guarded by mutex
    };

    const std::shared_ptr<State> state_;
    int parentEnd_ = -1;
};

/// Lines logged, with a bounded wait for one of some.
class BridgeLines {
public:
    CapabilityToolHandling::Log log() {
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex_);
            lines_.push_back(line);
            changed_.notify_all();
        };
    }
    /// The first of `wanted` logged; none when none came within a minute, which only a broken run takes.
    std::optional<std::string> waitForOneOf(const std::vector<std::string>& wanted) {
        std::unique_lock lock(mutex_);
        std::optional<std::string> found;
        (void)changed_.wait_for(lock, std::chrono::minutes(1), [&] {
            for (const auto& line : lines_) {
                if (std::ranges::find(wanted, line) != wanted.end()) {
                    found = line;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_; // guarded by mutex_
};

RSkillServer::Configuration scanningConfiguration() {
    RSkillServer::Configuration configuration;
    configuration.manifest.identifier = "com.example.host.RSkill";
    Platform::RSkillManifest::Manifest::ToolDeclaration tool;
    tool.name = "scan_junk";
    tool.title = "Scan";
    tool.description = "d";
    tool.inputSchema = JSONObject{{"type", "object"}};
    tool.outputSchema = JSONObject{{"type", "object"}};
    configuration.manifest.tools.push_back(tool);
    configuration.errorOutcome = [](const std::string& code, const std::string& message) {
        return Platform::SkillServer::ToolCallOutcome{"[" + code + "] " + message, "{}", true};
    };
    return configuration;
}

// An agent host writes its call and closes its input while the worker it starts takes 3 s to its first hello,
// past the 2 s grace: the worker is given its start, the call is answered, and then the server ends and its worker
// leaves by itself. The clock is the run's, the bridge's and its timers'.
TEST(SkillServerOverTheBridge, AWorkerThatTakesLongerThanTheGraceToStartServesTheCallInFlight) {
    const WorkerStartedLate worker;
    const auto clock = std::make_shared<ManualClock>();
    BridgeLines lines;
    const auto client = std::make_shared<CleanupLinkCore::CleanupBridgeClient>(
        std::make_shared<CleanupLinkCore::SocketPairClientTransport>(
            [&worker]() -> std::expected<CleanupLinkCore::WorkerConnection, CleanupLinkCore::WorkerStartFailure> {
                return worker.connection();
            }),
        CleanupLinkCore::HelloLimits(2.0, 45.0, 5.0, 3, clock), lines.log());
    const auto handler = std::make_shared<CapabilityToolHandling>(
        std::make_shared<BridgeClientForwarding>(client), std::make_shared<CleanupConfirmation>(),
        std::make_shared<PerformanceConfirmation>(), std::make_shared<WorkerCallHistory>(), lines.log());
    const auto pipes = std::make_shared<Platform::SkillServer::Testing::HostPipes>();
    {
        RSkillServer::Run run(scanningConfiguration(), handler, pipes, 2.0, clock);
        pipes->write(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})");
        (void)pipes->written(1);
        pipes->write(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"scan_junk"}})");
        pipes->endInput();

        // The call waits up to 45 s for the new worker's hello, and the check of the worker, asked once the input
        // ended, has its 2 s; the worker says hello after 3.
        clock->waitForSleeperUntil(clock->now() + Duration::seconds(45.0));
        clock->waitForSleeperUntil(clock->now() + Duration::seconds(2.0));
        clock->advance(Duration::seconds(3.0));
        const std::string givenItsStart =
            "bridge: no answer yet while a call waits for the worker's hello; the worker is given that wait";
        EXPECT_EQ(lines.waitForOneOf({givenItsStart, "bridge: the worker does not answer"}), givenItsStart);
        worker.start();
        run.wait();
    }
    const auto written = pipes->written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NE(written[1].find(R"("id":1)"), std::string::npos) << written[1];
    EXPECT_NE(written[1].find("served scan_junk"), std::string::npos) << written[1];
    EXPECT_TRUE(worker.ended());
    EXPECT_FALSE(worker.killed());
}

} // namespace
} // namespace SparrowickRSkill
