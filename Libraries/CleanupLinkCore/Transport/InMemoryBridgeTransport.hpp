#pragma once

#include <CleanupLinkCore/Transport/BridgeClientTransport.hpp>
#include <CleanupLinkCore/Transport/BridgeServerTransport.hpp>

#include <cstdint>
#include <memory>

namespace CleanupLinkCore {

/// A bridge server end and a client end joined inside one process, without sockets or frames: payloads pass from
/// one side's `send` to the other side's callback on one private serial queue, in the order they were queued. A
/// delivery calls the callback stored when it was queued. Any bytes pass, an empty payload too.
class InMemoryBridgeTransport {
public:
    class Link;

    class Server final : public BridgeServerTransport {
    public:
        explicit Server(std::shared_ptr<Link> link) : link_(std::move(link)) {}
        /// Stores both callbacks; delivers nothing, also with a client connected. Payloads come from this process.
        void start(SentPayloadHandler onMessage, std::function<void(bool connected)> onConnectionChange) override;
        [[nodiscard]] std::expected<void, BridgeTransportError> send(std::string_view payload) override;
        /// Forgets its callbacks; a connected client hears its loss.
        void stop() override;

    private:
        std::shared_ptr<Link> link_;
    };

    class Client final : public BridgeClientTransport {
    public:
        explicit Client(std::shared_ptr<Link> link) : link_(std::move(link)) {}
        /// `answered` on a started, listening server without a client; otherwise `spawnFailed`.
        [[nodiscard]] std::expected<ConnectedWorker, WorkerStartFailure>
        connect(PayloadHandler onMessage, std::function<void()> onConnectionLoss) override;
        [[nodiscard]] std::expected<void, BridgeTransportError> send(std::string_view payload) override;
        /// Tells the server `false`; the client's own loss callback is not called.
        void disconnect() override;
        void discardWorker() override;

    private:
        std::shared_ptr<Link> link_;
    };

    [[nodiscard]] static InMemoryBridgeTransport makePair();

    [[nodiscard]] const std::shared_ptr<Server>& server() const noexcept { return server_; }
    [[nodiscard]] const std::shared_ptr<Client>& client() const noexcept { return client_; }

    /// Client sends accepted since creation.
    [[nodiscard]] std::int64_t clientSentCount() const;
    /// Gates later `connect` calls only; a connection stays.
    void setIsAppListening(bool listening);
    /// Ends the connection as if the link broke: one delivery tells the server `false`, then the client its loss.
    void dropConnection();

private:
    explicit InMemoryBridgeTransport(std::shared_ptr<Link> link);

    std::shared_ptr<Link> link_;
    std::shared_ptr<Server> server_;
    std::shared_ptr<Client> client_;
};

} // namespace CleanupLinkCore
