#pragma once

#include <CleanupLinkCore/Transport/BridgeClientTransport.hpp>
#include <CleanupLinkCore/Transport/FrameChannel.hpp>
#include <CleanupLinkCore/Transport/WorkerConnection.hpp>

#include <RuvoFoundationExtensions/Atomic.hpp>

#include <Platform/Concurrency/SerialGate.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace CleanupLinkCore {

/// The skill server's side: starts a worker on demand through `open`, keeps it between calls and numbers its
/// channels, so that the callbacks of a worker given up never reach a later call. Operations run one at a time,
/// in arrival order, across the blocking `open` and writes (an actor); they are not cancellable.
class SocketPairClientTransport final : public BridgeClientTransport {
public:
    using Open = std::function<std::expected<WorkerConnection, WorkerStartFailure>()>;

    explicit SocketPairClientTransport(Open open);
    /// Gives the worker up, as `discardWorker` does.
    ~SocketPairClientTransport() override;

    [[nodiscard]] std::expected<ConnectedWorker, WorkerStartFailure>
    connect(PayloadHandler onMessage, std::function<void()> onConnectionLoss) override;
    /// `notConnected` without a worker; otherwise the channel's result.
    [[nodiscard]] std::expected<void, BridgeTransportError> send(std::string_view payload) override;
    /// Stops routing; the channel, the worker and what it answered stay.
    void disconnect() override;
    void listenBetweenCalls(PayloadHandler onMessage) override;
    void discardWorker() override;
    void endWorker(double seconds) override;

    /// How long a killed worker is waited for, in seconds, so that it is gone when the skill server is.
    static constexpr double killedWorkerWait = 1.0;

private:
    struct Session {
        std::uint64_t channel = 0; // the number of the channel it listens to
        PayloadHandler onMessage;
        std::function<void()> onConnectionLoss;
    };
    using SessionBox = RuvoFoundationExtensions::Atomic<std::optional<Session>>;
    using AnsweredBox = RuvoFoundationExtensions::Atomic<std::optional<std::uint64_t>>;
    using ListenerBox = RuvoFoundationExtensions::Atomic<PayloadHandler>;

    [[nodiscard]] Platform::Concurrency::SerialGate::Pass enterActor();
    void attach(WorkerConnection connection);
    void releaseWorker();

    Platform::Concurrency::SerialGate gate_;
    const Open open_;
    // Guarded by `gate_`:
    std::shared_ptr<FrameChannel> channel_;
    std::function<void()> terminate_;
    std::uint64_t channelNumber_ = 0;
    /// The current worker, also for `endWorker`, which does not wait for the actor.
    struct Worker {
        std::shared_ptr<FrameChannel> channel;
        std::function<void()> terminate;
        std::function<bool(double seconds)> awaitEnd;
    };
    RuvoFoundationExtensions::Atomic<Worker> worker_{Worker{}}; // written under `gate_` too
    // Shared with the reader threads, each behind its own lock:
    const std::shared_ptr<SessionBox> session_;
    /// The number of the last channel a frame arrived on.
    const std::shared_ptr<AnsweredBox> answered_;
    /// Hears the current worker while no call is connected.
    const std::shared_ptr<ListenerBox> betweenCalls_;
};

} // namespace CleanupLinkCore
