#pragma once

#include <Platform/Concurrency/Executor.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace Platform::NetworkPath {

/// Whether the system has a usable path to the network.
enum class PathStatus {
    /// A default route of the main routing table (IPv4 or IPv6) leaves through an interface that is up, running
    /// and not loopback.
    satisfied,
    unsatisfied,
};

/// Watches the routing state through an rtnetlink socket. Single use: `start` once, `cancel` for good. The first
/// update reports the state at start; later ones come only when the status changed after a link, address or route
/// change. Updates run on the executor given to `start`, one at a time; none is delivered after `cancel()` returns,
/// and `cancel()` may be called from inside an update.
class PathMonitor {
public:
    using UpdateHandler = std::function<void(PathStatus)>;

    PathMonitor() = default;
    /// Cancels.
    ~PathMonitor();
    PathMonitor(const PathMonitor&) = delete;
    PathMonitor& operator=(const PathMonitor&) = delete;

    /// Starts the reader thread. Ignored after a first start or after `cancel()`. When the socket cannot be opened
    /// the one update is `unsatisfied`.
    void start(std::shared_ptr<Concurrency::Executor> executor, UpdateHandler onUpdate);
    /// Stops the reader, closes the socket and waits for an update running on another thread to end.
    void cancel();

    /// The status the routing tables give now, read by a dump of links and routes.
    [[nodiscard]] static PathStatus currentStatus();

    /// The output interfaces of one rtnetlink route message (its RTA_OIF and its multipath next hops); empty unless
    /// it is a unicast default route of the main table or when the message is cut short.
    [[nodiscard]] static std::vector<int> defaultRouteInterfaces(std::span<const std::byte> message);

private:
    struct State;

    std::shared_ptr<State> state_;
    std::mutex readerMutex_;
    std::thread reader_; // guarded by readerMutex_
    int eventSocket_ = -1;
    int wakeFd_ = -1;
};

} // namespace Platform::NetworkPath
