#pragma once

#include <CapabilityFront/Cleanup/InAppCapabilityInvoker.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>
#include <CapabilityFront/Testing/FakePerformancePort.hpp>

#include <CleanupLinkCore/Server/CapabilityBridgePort.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace SparrowickDemoHost {

/// The stand-in host application as the skill server's worker: the demo ports seeded afresh, the handlers that
/// serve them, the capability invoker over the skill host's catalog, and the bridge server on the descriptor the
/// launcher passed. No real port is linked: a clean changes the in-memory tree only.
class DemoHost {
public:
    using Log = std::function<void(const std::string& line)>;

    /// A host over newly seeded demo data.
    DemoHost();

    [[nodiscard]] const std::shared_ptr<CapabilityFront::FakeCleaningEngine>& cleaningEngine() const noexcept {
        return engine_;
    }
    [[nodiscard]] const std::shared_ptr<CapabilityFront::FakePerformancePort>& performancePort() const noexcept {
        return performance_;
    }
    /// What the bridge server hands each call to.
    [[nodiscard]] std::shared_ptr<CleanupLinkCore::CapabilityBridgePort> capabilityPort() const;

    /// How long the worker's end waits for the calls' work by default.
    static constexpr std::chrono::milliseconds workEndBound{5000};

    /// Serves the bridge on `descriptor`, which it owns from then on, until the skill server closes its end or
    /// SIGTERM comes, and answers the process's exit status. Calls are served only for a skill server that runs the
    /// expected program as this user, and only from frames it sent itself; access is always enabled.
    [[nodiscard]] int serveWorker(int descriptor, const Log& log) const;
    /// `serveWorker` with `port` serving the calls. At the end every task is cancelled and the calls' work gets
    /// `workBound` to end; work still running then would read what the exit handlers destroy, so the process ends
    /// at once (`_exit`, status 0) after one log line. A write to a pipe whose reader has gone (standard error,
    /// which the log shares with the agent host) fails instead of ending the process. Blocks SIGTERM for good in the
    /// calling thread and the threads it starts: call it before any other thread starts.
    [[nodiscard]] static int serveWorker(int descriptor, std::shared_ptr<CleanupLinkCore::CapabilityBridgePort> port,
                                         const Log& log, std::chrono::milliseconds workBound = workEndBound);

    /// The skill server the peer check expects: "sparrowick-rskill" in the folder of this program's file; empty,
    /// and so refusing every peer, when that file cannot be told.
    [[nodiscard]] static std::filesystem::path expectedSkillServer();

    /// Writes "sparrowick-demo-host: " + `line` + a line feed to standard error in one write; standard error is
    /// the one the launcher shares with the skill server.
    static void log(const std::string& line);

private:
    std::shared_ptr<CapabilityFront::FakeCleaningEngine> engine_;
    std::shared_ptr<CapabilityFront::FakePerformancePort> performance_;
    std::shared_ptr<CapabilityFront::InAppCapabilityInvoker> invoker_;
};

} // namespace SparrowickDemoHost
