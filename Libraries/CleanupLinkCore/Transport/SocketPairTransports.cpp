/*
 * Implements both ends of the bridge over frame channels: the server end wraps the one channel it
 * is given, the client end opens a worker when it has no usable one. Client calls that replace or
 * write to the channel pass through a gate, while the reader callbacks use only shared boxes and
 * never the transport itself, so they may outlive it. Each attached worker gets a new channel
 * number, which the callbacks compare with the session's before they use its handlers. `endWorker`
 * works on a copy without the gate, so it can end a worker while another call is blocked.
 */
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>
#include <CleanupLinkCore/Transport/SocketPairServerTransport.hpp>

#include <Platform/Concurrency/TaskContext.hpp>

namespace CleanupLinkCore {

using Platform::Concurrency::SerialGate;
using Platform::Concurrency::TaskContext;

void SocketPairServerTransport::start(SentPayloadHandler onMessage, std::function<void(bool)> onConnectionChange) {
    // Comes before reading starts, so the server hears of the client ahead of its first payload.
    onConnectionChange(true);
    channel_->startReading(std::move(onMessage), [onConnectionChange, onClosed = onClosed_] {
        onConnectionChange(false);
        if (onClosed) {
            onClosed();
        }
    });
}

SocketPairClientTransport::SocketPairClientTransport(Open open)
    : open_(std::move(open)), session_(std::make_shared<SessionBox>(std::nullopt)),
      answered_(std::make_shared<AnsweredBox>(std::nullopt)),
      betweenCalls_(std::make_shared<ListenerBox>(PayloadHandler())) {}

SocketPairClientTransport::~SocketPairClientTransport() {
    // Cleared before the release, so closing the channel here is not reported to the last caller
    // as a lost connection.
    session_->mutate([](std::optional<Session>& session) { session.reset(); });
    releaseWorker();
}

SerialGate::Pass SocketPairClientTransport::enterActor() {
    // An actor's queue is not left on cancellation: the caller's operation still runs in its turn.
    const TaskContext::Scope uncancellable(TaskContext::detached());
    return gate_.enter();
}

std::expected<ConnectedWorker, WorkerStartFailure>
SocketPairClientTransport::connect(PayloadHandler onMessage, std::function<void()> onConnectionLoss) {
    const auto pass = enterActor();
    ConnectedWorker result = ConnectedWorker::silent;
    if (!channel_ || channel_->isClosed()) {
        // Gives up what is left of a closed worker before opening another. If `open_` then fails,
        // no channel remains and the next `connect` tries again.
        releaseWorker();
        auto connection = open_();
        if (!connection) {
            return std::unexpected(connection.error());
        }
        attach(std::move(*connection));
        result = ConnectedWorker::started;
    }
    // A new connection may carry no channel, and any channel may have closed since the check
    // above.
    if (!channel_ || channel_->isClosed()) {
        return std::unexpected(WorkerStartFailure::lostBeforeHello);
    }
    const std::uint64_t number = channelNumber_;
    session_->mutate([&](std::optional<Session>& session) {
        session = Session{number, std::move(onMessage), std::move(onConnectionLoss)};
    });
    // Read after the session is stored, and compared by number: an answer from worker 1 says
    // nothing about worker 2. A reused worker without any frame so far stays `silent`; a new one
    // can already be `answered` if its first frame was quick.
    if (answered_->value() == number) {
        return ConnectedWorker::answered;
    }
    return result;
}

void SocketPairClientTransport::attach(WorkerConnection connection) {
    channel_ = std::move(connection.channel);
    terminate_ = std::move(connection.terminate);
    worker_.mutate([&](Worker& worker) { worker = Worker{channel_, terminate_, std::move(connection.awaitEnd)}; });
    // The first worker gets number 1, so the 0 a `Session` starts with matches no channel.
    const std::uint64_t number = ++channelNumber_;
    if (!channel_) {
        return;
    }
    channel_->startReading(
        [number, session = session_, answered = answered_, betweenCalls = betweenCalls_](std::string payload) {
            // Recorded even when nobody listens, because a later `connect` relies on it.
            answered->mutate([&](std::optional<std::uint64_t>& last) { last = number; });
            PayloadHandler onMessage;
            bool connected = false;
            // The callback is copied out and called after the box is released, so it may change
            // the session itself.
            session->mutate([&](const std::optional<Session>& current) {
                if (current) {
                    connected = true;
                    // A session on this channel gets the frame. With a session on channel 2, a
                    // late frame from channel 1 finds `connected` true and no callback, and is
                    // dropped. Without a session the listener between calls gets it.
                    if (current->channel == number) {
                        onMessage = current->onMessage;
                    }
                }
            });
            if (!connected) {
                onMessage = betweenCalls->value();
            }
            if (onMessage) {
                onMessage(std::move(payload));
            }
        },
        [number, session = session_] {
            std::function<void()> onConnectionLoss;
            session->mutate([&](std::optional<Session>& current) {
                // The late end of an older channel leaves a newer session alone. Taking the
                // callback and clearing the session together makes the loss heard at most once.
                if (current && current->channel == number) {
                    onConnectionLoss = std::move(current->onConnectionLoss);
                    current.reset();
                }
            });
            if (onConnectionLoss) {
                onConnectionLoss();
            }
        });
}

// Does nothing on a transport without a worker, and does not wait for the process to end.
void SocketPairClientTransport::releaseWorker() {
    if (channel_) {
        channel_->close();
    }
    if (terminate_) {
        terminate_();
    }
    channel_.reset();
    terminate_ = nullptr;
    worker_.mutate([](Worker& worker) { worker = Worker{}; });
}

std::expected<void, BridgeTransportError> SocketPairClientTransport::send(std::string_view payload) {
    const auto pass = enterActor();
    // No session is needed: the channel survives `disconnect`, so a send also works between calls.
    if (!channel_) {
        return std::unexpected(BridgeTransportError::notConnected());
    }
    return channel_->send(payload);
}

void SocketPairClientTransport::endWorker(double seconds) {
    // The copy shares ownership of the channel, so it stays valid if another call releases the
    // worker meanwhile.
    const Worker worker = worker_.value();
    if (!worker.channel) {
        return;
    }
    // A shutdown, not a close: a close waits for a write in progress, which a worker that stopped reading holds.
    worker.channel->shutDown();
    // A worker that ends in time is not terminated; one that cannot be awaited is terminated at
    // once. With `seconds` at 2, a stubborn worker is waited for up to 2 seconds, terminated, then
    // given 1 more.
    if (!worker.awaitEnd || !worker.awaitEnd(seconds)) {
        if (worker.terminate) {
            worker.terminate();
        }
        if (worker.awaitEnd) {
            (void)worker.awaitEnd(killedWorkerWait);
        }
    }
    worker.channel->close();
}

void SocketPairClientTransport::disconnect() {
    const auto pass = enterActor();
    // Drops the loss callback uncalled; later frames go to the listener between calls.
    session_->mutate([](std::optional<Session>& session) { session.reset(); });
}

void SocketPairClientTransport::listenBetweenCalls(PayloadHandler onMessage) {
    // Takes no gate, so it works during a blocking `open_`. An empty callback makes frames between
    // calls vanish.
    betweenCalls_->mutate([&](PayloadHandler& listener) { listener = std::move(onMessage); });
}

void SocketPairClientTransport::discardWorker() {
    const auto pass = enterActor();
    // Cleared first, as in the destructor, so a worker given up on purpose reports no loss.
    session_->mutate([](std::optional<Session>& session) { session.reset(); });
    releaseWorker();
}

} // namespace CleanupLinkCore
