#pragma once

#include <CleanupLinkCore/Outcome/WorkerStartFailure.hpp>
#include <CleanupLinkCore/Transport/BridgeTransportError.hpp>
#include <CleanupLinkCore/Transport/ConnectedWorker.hpp>

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace CleanupLinkCore {

/// The bytes of one received payload; handlers may be called from any thread, one payload at a time.
using PayloadHandler = std::function<void(std::string payload)>;

/// The skill server's view of its link to a worker. Every operation blocks until done; calls never overlap.
class BridgeClientTransport {
public:
    virtual ~BridgeClientTransport() = default;

    /// Reaches a worker and routes its payloads to `onMessage` until `disconnect`, `discardWorker` or the loss of
    /// the link, which `onConnectionLoss` reports.
    [[nodiscard]] virtual std::expected<ConnectedWorker, WorkerStartFailure>
    connect(PayloadHandler onMessage, std::function<void()> onConnectionLoss) = 0;
    /// Sends one payload as one frame.
    [[nodiscard]] virtual std::expected<void, BridgeTransportError> send(std::string_view payload) = 0;
    /// Stops routing payloads; the worker stays for the next call.
    virtual void disconnect() = 0;
    /// Payloads from a worker kept between calls that arrive while no call is connected go to `onMessage`, such as
    /// the answer to a hello sent between two calls. Set before the first `connect`. A transport that keeps no
    /// worker between calls has none to route.
    virtual void listenBetweenCalls(PayloadHandler /*onMessage*/) {}
    /// Stops routing and gives the worker up, so the next `connect` starts a new one.
    virtual void discardWorker() = 0;
    /// The skill server ends: the worker, if one runs, reads the end of its stream at once, whatever the calls are
    /// doing, and is killed when it has not ended within `seconds`; a call in flight then sees the link lost. From
    /// any thread, past a call's operations that a worker which stopped reading holds up. A transport without
    /// processes has nothing to end.
    virtual void endWorker(double /*seconds*/) {}
};

} // namespace CleanupLinkCore
