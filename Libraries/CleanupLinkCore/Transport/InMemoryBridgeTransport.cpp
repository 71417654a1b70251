/*
 * Joins a server end and a client end through one shared state, guarded by one mutex, and one
 * serial queue. An operation checks and changes the state under the lock and hands back at most
 * one job, holding its own copies of the callbacks and bytes it needs. The job is queued after the
 * lock is released, so a callback may call back into either end without deadlock. A successful
 * send therefore means accepted, not yet delivered. The server has to be started before a client
 * can connect, and sends are refused until one has.
 */
#include <CleanupLinkCore/Transport/InMemoryBridgeTransport.hpp>

#include <Platform/Concurrency/SerialExecutor.hpp>

#include <mutex>
#include <string>

#include <unistd.h>

namespace CleanupLinkCore {

// Held by the pair and by both ends, so it lives until the last of them is gone.
class InMemoryBridgeTransport::Link {
public:
    // A connection implies a started server, since stopping clears both flags. The client's
    // callbacks can outlast a connection that was dropped, so `isConnected` decides, not their
    // presence.
    struct State {
        SentPayloadHandler serverOnMessage;
        std::function<void(bool)> serverOnConnectionChange;
        PayloadHandler clientOnMessage;
        std::function<void()> clientOnConnectionLoss;
        bool isServerStarted = false;
        bool isAppListening = true;
        bool isConnected = false;
        std::int64_t clientSentCount = 0;
    };

    Platform::Concurrency::SerialExecutor deliveryQueue{"com.dravix.CleanupBridge.inMemory"};

    /// Changes the state under its lock with `body`, which may hand back one job; the job is queued after the lock
    /// is released.
    template <typename Body> void change(Body&& body) {
        Platform::Concurrency::Executor::Job job;
        {
            const std::lock_guard guard(mutex);
            // Runs with the mutex held, so `body` must neither call a stored callback nor enter
            // `change` again.
            job = body(fields);
        }
        // An empty job means there is nobody to tell or the operation was refused.
        if (job) {
            deliveryQueue.enqueue(std::move(job));
        }
    }

    // A plain lock rather than `Atomic`, whose changes hand back a copy of every stored callback on each send.
    std::mutex mutex;
    State fields; // guarded by mutex
};

namespace {

using Job = Platform::Concurrency::Executor::Job;

} // namespace

// The ends are built from the member, because the parameter has been moved from by then; this
// relies on `link_` being declared first in the class.
InMemoryBridgeTransport::InMemoryBridgeTransport(std::shared_ptr<Link> link)
    : link_(std::move(link)), server_(std::make_shared<Server>(link_)), client_(std::make_shared<Client>(link_)) {}

InMemoryBridgeTransport InMemoryBridgeTransport::makePair() {
    return InMemoryBridgeTransport(std::make_shared<Link>());
}

std::int64_t InMemoryBridgeTransport::clientSentCount() const {
    const std::lock_guard guard(link_->mutex);
    return link_->fields.clientSentCount;
}

void InMemoryBridgeTransport::setIsAppListening(bool listening) {
    const std::lock_guard guard(link_->mutex);
    link_->fields.isAppListening = listening;
}

void InMemoryBridgeTransport::dropConnection() {
    link_->change([](Link::State& state) -> Job {
        // A second drop finds no connection and reports nothing, so each loss is told once. The
        // server's callbacks stay stored, and a client can connect again without another `start`.
        if (!state.isConnected) {
            return nullptr;
        }
        state.isConnected = false;
        return [server = state.serverOnConnectionChange, client = state.clientOnConnectionLoss] {
            if (server) {
                server(false);
            }
            if (client) {
                client();
            }
        };
    });
}

void InMemoryBridgeTransport::Server::start(SentPayloadHandler onMessage,
                                            std::function<void(bool)> onConnectionChange) {
    link_->change([&](Link::State& state) -> Job {
        state.serverOnMessage = std::move(onMessage);
        state.serverOnConnectionChange = std::move(onConnectionChange);
        state.isServerStarted = true;
        return nullptr;
    });
}

std::expected<void, BridgeTransportError> InMemoryBridgeTransport::Server::send(std::string_view payload) {
    // The body runs before `change` returns, so it can report its outcome through this local.
    bool sent = false;
    link_->change([&](Link::State& state) -> Job {
        // A client that connected with an empty message callback counts as not connected here.
        if (!state.isConnected || !state.clientOnMessage) {
            return nullptr;
        }
        sent = true;
        // The bytes are copied because the caller's view may end before the delivery runs;
        // `mutable` lets the handler take that copy over.
        return [handler = state.clientOnMessage, bytes = std::string(payload)]() mutable { handler(std::move(bytes)); };
    });
    if (!sent) {
        return std::unexpected(BridgeTransportError::notConnected());
    }
    return {};
}

void InMemoryBridgeTransport::Server::stop() {
    link_->change([](Link::State& state) -> Job {
        // The callbacks go even when no client is connected. The server hears no `false` for its
        // own stop, while payloads queued earlier still reach the old handler through their
        // copies.
        state.isServerStarted = false;
        state.serverOnMessage = nullptr;
        state.serverOnConnectionChange = nullptr;
        if (!state.isConnected) {
            return nullptr;
        }
        state.isConnected = false;
        if (!state.clientOnConnectionLoss) {
            return nullptr;
        }
        return [client = state.clientOnConnectionLoss] { client(); };
    });
}

std::expected<ConnectedWorker, WorkerStartFailure>
InMemoryBridgeTransport::Client::connect(PayloadHandler onMessage, std::function<void()> onConnectionLoss) {
    bool connected = false;
    link_->change([&](Link::State& state) -> Job {
        // Checked before the callbacks are moved in, so a refused second `connect` leaves those of
        // the connected client untouched.
        if (!state.isServerStarted || !state.isAppListening || state.isConnected) {
            return nullptr;
        }
        connected = true;
        state.isConnected = true;
        state.clientOnMessage = std::move(onMessage);
        state.clientOnConnectionLoss = std::move(onConnectionLoss);
        // Queued before `connect` returns, so the server hears `true` ahead of the first payload
        // this caller sends afterwards.
        return [server = state.serverOnConnectionChange] {
            if (server) {
                server(true);
            }
        };
    });
    if (!connected) {
        return std::unexpected(WorkerStartFailure::spawnFailed);
    }
    return ConnectedWorker::answered;
}

std::expected<void, BridgeTransportError> InMemoryBridgeTransport::Client::send(std::string_view payload) {
    bool sent = false;
    link_->change([&](Link::State& state) -> Job {
        if (!state.isConnected) {
            return nullptr;
        }
        sent = true;
        // Counts acceptance, not handling: three sends to a server with an empty message callback
        // still count as 3, and their bytes are dropped on delivery.
        state.clientSentCount += 1;
        return [handler = state.serverOnMessage, bytes = std::string(payload)]() mutable {
            if (handler) {
                // Both ends share this process, so the sender is its own pid and never none.
                handler(std::move(bytes), ::getpid());
            }
        };
    });
    if (!sent) {
        return std::unexpected(BridgeTransportError::notConnected());
    }
    return {};
}

void InMemoryBridgeTransport::Client::disconnect() {
    link_->change([](Link::State& state) -> Job {
        if (!state.isConnected) {
            return nullptr;
        }
        state.isConnected = false;
        // Later deliveries can no longer find these callbacks, but payloads already queued hold
        // copies and still arrive after the disconnect.
        state.clientOnMessage = nullptr;
        state.clientOnConnectionLoss = nullptr;
        return [server = state.serverOnConnectionChange] {
            if (server) {
                server(false);
            }
        };
    });
}

void InMemoryBridgeTransport::Client::discardWorker() {
    // There is no process to end. The server stays started, so a later `connect` can succeed.
    disconnect();
}

} // namespace CleanupLinkCore
