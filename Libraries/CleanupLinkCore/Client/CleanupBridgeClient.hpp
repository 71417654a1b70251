#pragma once

#include <CleanupLinkCore/Client/HelloLimits.hpp>
#include <CleanupLinkCore/Outcome/BridgeInvocationOutcome.hpp>
#include <CleanupLinkCore/Transport/BridgeClientTransport.hpp>
#include <CleanupLinkCore/Wire/BridgeQuestion.hpp>

#include <RSkillContractCore/JSONValue.hpp>
#include <RuvoFoundationExtensions/Atomic.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace CleanupLinkCore {

/// The skill server's end of the bridge. Calls reach the worker one at a time, in the order they entered `invoke`:
/// each waits for the one before, connects, exchanges hellos, relays progress and questions, and ends with exactly
/// one outcome. Every decision goes to `log` in a line beginning "bridge: ".
class CleanupBridgeClient {
public:
    using Log = std::function<void(const std::string& line)>;
    using Progress = std::function<void(double fraction, const std::optional<std::string>& stage)>;
    using Ask = std::function<bool(const BridgeQuestion& question)>;

    /// The default wait for a worker that has answered before, in seconds.
    static constexpr double helloTimeout = 2.0;
    /// The largest request sent, a quarter of a frame: the answer to a call may quote its arguments back in its
    /// text, its document and a table, and still fits in the one frame it has to travel in.
    static constexpr std::size_t maximumRequestSize = 1048576;

    CleanupBridgeClient(std::shared_ptr<BridgeClientTransport> transport, Log log);
    CleanupBridgeClient(std::shared_ptr<BridgeClientTransport> transport, HelloLimits limits, Log log);

    /// Runs one call; never fails. Cancelling the calling task ends the call as `cancelled` (after the calls before
    /// it have ended, when it still waits for them). `progress`, `ask` and `onWaitingForWorker` may run on any
    /// thread.
    [[nodiscard]] BridgeInvocationOutcome invoke(std::string capability, RSkillContractCore::JSONValue arguments,
                                                 Progress progress, Ask ask, std::function<void()> onWaitingForWorker);

    /// Whether the worker still answers: sends it a hello and waits up to `seconds`, on the limits' clock, for a
    /// hello back, which a live worker sends whatever its calls are doing, heard with a call connected or between
    /// calls. While a call still waits for the worker's hello (a new worker's first one gets `started` seconds),
    /// the worker is given that wait too: true once it says hello. False when the hello cannot be sent to a running
    /// worker and no call waits, and when the calling task is cancelled.
    [[nodiscard]] bool workerAnswers(double seconds);
    /// Ends the worker, if one runs, without waiting for the calls: it reads the end of its stream and is killed
    /// when it has not gone within `seconds` (at once for 0). The calls in flight end as having lost it.
    void endWorker(double seconds);

    /// Hellos heard from workers, and the calls still waiting for one, for `workerAnswers`.
    struct Hellos {
        std::mutex mutex;
        std::condition_variable_any heard;
        std::uint64_t count = 0; // guarded by mutex
        int awaited = 0;         // guarded by mutex: calls between their connect and the end of their hello wait

        /// Counts a hello heard.
        void note();
        /// Adds `change` to the calls waiting for a hello.
        void await(int change);
    };

private:
    std::shared_ptr<BridgeClientTransport> transport_;
    HelloLimits limits_;
    Log log_;
    /// Shared with every call: hello waits of new workers that ran out since a worker was last started.
    std::shared_ptr<RuvoFoundationExtensions::Atomic<int>> missedFirstHellos_;
    const std::shared_ptr<Hellos> hellos_;

    Platform::Concurrency::ActorLock actor_;
    /// Ends when the last call entered has its outcome, which goes to its caller alone.
    std::optional<Platform::Concurrency::Task<void>> previousCall_; // guarded by actor_
};

} // namespace CleanupLinkCore
