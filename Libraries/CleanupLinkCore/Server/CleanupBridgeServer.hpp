#pragma once

#include <CleanupLinkCore/Server/BridgeEnablementProviding.hpp>
#include <CleanupLinkCore/Server/CapabilityBridgePort.hpp>
#include <CleanupLinkCore/Transport/BridgeServerTransport.hpp>
#include <CleanupLinkCore/Transport/FrameSender.hpp>

#include <RuvoFoundationExtensions/Atomic.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CleanupLinkCore {

/// The worker's end of the bridge: answers hellos, runs each `invoke` through the host's port in a task of its own
/// (on the thread that read it, when the transport can hand delivering over to another), relays its progress and
/// questions, cancels calls on request or when the client leaves, and sends each result.
/// Frames are handled one at a time, in arrival order, on the transport's delivering thread; what the server sends
/// goes out in the order it was produced.
///
/// Calls are served only for a client that passed the peer check, which runs once whenever a client connects; a
/// refused or unchecked client still gets hellos, and every call of it gets an `untrusted_caller` result. The
/// sender check then runs for every frame: a frame from anyone but the checked client makes the connection
/// untrusted; it is answered only when it is a hello, an `invoke` among such frames gets `untrusted_caller`, and the
/// connection is closed after any other one, once what was queued before has been sent.
class CleanupBridgeServer {
public:
    using Log = std::function<void(const std::string& line)>;
    /// Why the connected client is refused, or none when it is trusted.
    using PeerCheck = std::function<std::optional<std::string>()>;
    /// Why a frame from `sender` is refused, or none when it comes from the checked client.
    using SenderCheck = std::function<std::optional<std::string>(FrameSender sender)>;

    /// Questions wait for their answer this long, in seconds, on `clock`.
    static constexpr double answerTimeout = 300;
    /// The code of the failure sent in place of a call's result that is larger than a frame.
    static constexpr std::string_view resultTooLargeCode = "result_too_large";

    CleanupBridgeServer(std::shared_ptr<BridgeServerTransport> transport,
                        std::shared_ptr<CapabilityBridgePort> capabilities,
                        std::shared_ptr<BridgeEnablementProviding> enablement, Log log, PeerCheck peerCheck,
                        SenderCheck senderCheck, std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    /// Stops serving and waits for a frame being handled, a write in progress and the cancellation of the running
    /// calls.
    ~CleanupBridgeServer();
    CleanupBridgeServer(const CleanupBridgeServer&) = delete;
    CleanupBridgeServer& operator=(const CleanupBridgeServer&) = delete;

    /// Starts serving; returns at once. A second start only logs.
    void start();
    /// Stops serving and cancels the running calls; returns at once. Does nothing when stopped.
    void stop();

private:
    class Requests;
    struct Session;
    class ConnectionLog;

    /// `stop()`, handing back the tasks it left to end.
    std::vector<Platform::Concurrency::Task<void>> stopSession();

    std::shared_ptr<BridgeServerTransport> transport_;
    std::shared_ptr<Requests> requests_;
    Log log_;
    /// The log of the transport's connection callback, which may run after the server is gone.
    std::shared_ptr<ConnectionLog> connectionLog_;
    std::unique_ptr<RuvoFoundationExtensions::Atomic<std::optional<std::shared_ptr<Session>>>> session_;
    std::mutex endedMutex_;
    /// The sessions stopped, whose last frame and write the destructor waits for.
    std::vector<std::shared_ptr<Session>> ended_; // guarded by endedMutex_
};

} // namespace CleanupLinkCore
