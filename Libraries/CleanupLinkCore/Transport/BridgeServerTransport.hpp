#pragma once

#include <CleanupLinkCore/Transport/BridgeClientTransport.hpp>
#include <CleanupLinkCore/Transport/BridgeTransportError.hpp>
#include <CleanupLinkCore/Transport/FrameSender.hpp>

#include <expected>
#include <functional>
#include <string_view>

namespace CleanupLinkCore {

/// The worker's view of its link to the skill server.
class BridgeServerTransport {
public:
    virtual ~BridgeServerTransport() = default;

    /// Begins receiving: each payload goes to `onMessage` with its sender; `onConnectionChange` hears true when a
    /// client is connected and false when it is gone.
    virtual void start(SentPayloadHandler onMessage, std::function<void(bool connected)> onConnectionChange) = 0;
    /// Sends one payload as one frame; blocks until done.
    [[nodiscard]] virtual std::expected<void, BridgeTransportError> send(std::string_view payload) = 0;
    /// From inside `onMessage`: another thread takes over delivering, so that the handler may go on with work
    /// that outlasts its payload on this thread. False when the transport cannot, or not on this thread.
    [[nodiscard]] virtual bool handOverDelivery() { return false; }
    /// Ends the link.
    virtual void stop() = 0;
};

} // namespace CleanupLinkCore
