#include <Platform/NetworkPath/PathMonitor.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform::NetworkPath {

struct PathMonitor::State {
    std::mutex mutex;
    std::condition_variable deliveryEnded;
    bool cancelled = false;                      // guarded by mutex
    std::optional<std::thread::id> deliveringOn; // guarded by mutex: the thread running an update
    UpdateHandler onUpdate;                      // guarded by mutex
    std::shared_ptr<Concurrency::Executor> executor;

    /// Queues one update; it runs only if the monitor is still not cancelled when its turn comes.
    static void deliver(const std::shared_ptr<State>& state, PathStatus status) {
        state->executor->enqueue([state, status] {
            UpdateHandler handler;
            {
                std::lock_guard lock(state->mutex);
                if (state->cancelled || !state->onUpdate) {
                    return;
                }
                handler = state->onUpdate; // a copy: cancel() may clear the stored one while it runs
                state->deliveringOn = std::this_thread::get_id();
            }
            handler(status);
            handler = nullptr;
            {
                std::lock_guard lock(state->mutex);
                state->deliveringOn.reset();
            }
            state->deliveryEnded.notify_all();
        });
    }
};

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

int openRouteSocket(std::uint32_t groups) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) {
        return -1;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = groups;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Sends one dump request with `header` (an `ifinfomsg` or `rtmsg`) and hands every answer message to `onMessage`.
/// False when the dump could not be read to its end.
template <typename Header>
bool dump(int fd, std::uint16_t type, const Header& header, const std::function<void(const nlmsghdr&)>& onMessage) {
    struct {
        nlmsghdr message;
        Header body;
    } request{};
    request.message.nlmsg_len = NLMSG_LENGTH(sizeof(Header));
    request.message.nlmsg_type = type;
    request.message.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.message.nlmsg_seq = 1;
    request.body = header;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &request, request.message.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel),
                 sizeof kernel) < 0) {
        return false;
    }
    alignas(nlmsghdr) std::array<char, 32768> buffer;
    for (;;) {
        const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (received < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (received == 0) {
            return false;
        }
        const auto total = static_cast<std::size_t>(received);
        std::size_t offset = 0;
        while (total - offset >= sizeof(nlmsghdr)) {
            const auto* message = reinterpret_cast<const nlmsghdr*>(buffer.data() + offset);
            if (message->nlmsg_len < sizeof(nlmsghdr) || message->nlmsg_len > total - offset) {
                return false;
            }
            if (message->nlmsg_type == NLMSG_DONE) {
                return true;
            }
            if (message->nlmsg_type == NLMSG_ERROR) {
                return false;
            }
            onMessage(*message);
            offset = std::min<std::size_t>(total, offset + NLMSG_ALIGN(message->nlmsg_len));
        }
    }
}

/// The output interfaces of a route message: its RTA_OIF and those of its multipath next hops. Empty unless the
/// message is a unicast default route of the main table.
std::vector<int> routeInterfaces(const nlmsghdr& message) {
    std::vector<int> interfaces;
    if (message.nlmsg_type != RTM_NEWROUTE || message.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) {
        return interfaces;
    }
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(&message));
    if (route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST) {
        return interfaces;
    }
    std::uint32_t table = route->rtm_table;
    // Signed: RTA_NEXT steps by the aligned length, which may pass the end of a message cut short.
    auto length = static_cast<int>(RTM_PAYLOAD(&message));
    for (const auto* attribute = RTM_RTA(route); RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        const auto payload = RTA_PAYLOAD(attribute);
        if (attribute->rta_type == RTA_TABLE && payload >= sizeof(std::uint32_t)) {
            std::memcpy(&table, RTA_DATA(attribute), sizeof table);
        } else if (attribute->rta_type == RTA_OIF && payload >= sizeof(int)) {
            int index = 0;
            std::memcpy(&index, RTA_DATA(attribute), sizeof index);
            interfaces.push_back(index);
        } else if (attribute->rta_type == RTA_MULTIPATH) {
            const auto* hop = static_cast<const rtnexthop*>(RTA_DATA(attribute));
            auto left = static_cast<long>(payload);
            while (left >= static_cast<long>(sizeof(rtnexthop)) && hop->rtnh_len >= sizeof(rtnexthop) &&
                   hop->rtnh_len <= left) {
                interfaces.push_back(hop->rtnh_ifindex);
                left -= RTNH_ALIGN(hop->rtnh_len);
                hop = RTNH_NEXT(hop);
            }
        }
    }
    if (table != RT_TABLE_MAIN) {
        interfaces.clear();
    }
    return interfaces;
}

} // namespace

std::vector<int> PathMonitor::defaultRouteInterfaces(std::span<const std::byte> message) {
    if (message.size() < sizeof(nlmsghdr) || message.size() > 1U << 20) {
        return {};
    }
    // Copied for the alignment the macros expect.
    std::vector<nlmsghdr> aligned((message.size() + sizeof(nlmsghdr) - 1) / sizeof(nlmsghdr));
    std::memcpy(aligned.data(), message.data(), message.size());
    const nlmsghdr& header = aligned.front();
    if (header.nlmsg_len > message.size()) {
        return {};
    }
    return routeInterfaces(header);
}

PathStatus PathMonitor::currentStatus() {
    const FileDescriptor fd(openRouteSocket(0));
    if (fd.get() < 0) {
        return PathStatus::unsatisfied;
    }
    std::unordered_map<int, unsigned int> flagsByIndex;
    const bool linksRead = dump(fd.get(), RTM_GETLINK, ifinfomsg{}, [&](const nlmsghdr& message) {
        if (message.nlmsg_type == RTM_NEWLINK && message.nlmsg_len >= NLMSG_LENGTH(sizeof(ifinfomsg))) {
            const auto* link = static_cast<const ifinfomsg*>(NLMSG_DATA(&message));
            flagsByIndex[link->ifi_index] = link->ifi_flags;
        }
    });
    if (!linksRead) {
        return PathStatus::unsatisfied;
    }
    const auto usable = [&](int index) {
        const auto found = flagsByIndex.find(index);
        if (found == flagsByIndex.end()) {
            return false;
        }
        const unsigned int flags = found->second;
        return (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    };
    bool satisfied = false;
    for (const unsigned char family : {AF_INET, AF_INET6}) {
        rtmsg query{};
        query.rtm_family = family;
        (void)dump(fd.get(), RTM_GETROUTE, query, [&](const nlmsghdr& message) {
            for (const int index : routeInterfaces(message)) {
                satisfied = satisfied || usable(index);
            }
        });
    }
    return satisfied ? PathStatus::satisfied : PathStatus::unsatisfied;
}

PathMonitor::~PathMonitor() {
    cancel();
}

void PathMonitor::start(std::shared_ptr<Concurrency::Executor> executor, UpdateHandler onUpdate) {
    std::lock_guard readerLock(readerMutex_);
    if (state_) {
        return;
    }
    state_ = std::make_shared<State>();
    state_->executor = std::move(executor);
    state_->onUpdate = std::move(onUpdate);
    eventSocket_ =
        openRouteSocket(RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (eventSocket_ < 0 || wakeFd_ < 0) {
        State::deliver(state_, PathStatus::unsatisfied);
        return;
    }
    reader_ = std::thread([state = state_, eventSocket = eventSocket_, wakeFd = wakeFd_] {
        // Subscribed before the first dump, so no change between the two is missed.
        PathStatus last = currentStatus();
        State::deliver(state, last);
        alignas(nlmsghdr) std::array<char, 16384> buffer;
        for (;;) {
            std::array<pollfd, 2> fds{pollfd{eventSocket, POLLIN, 0}, pollfd{wakeFd, POLLIN, 0}};
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (fds[1].revents != 0) {
                return;
            }
            if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (fds[0].revents & POLLIN) == 0) {
                return;
            }
            // Only that something changed matters: read the queue empty (an overflow also counts as a change),
            // then look at the whole state again.
            while (::recv(eventSocket, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0 || errno == ENOBUFS ||
                   errno == EINTR) {
            }
            const PathStatus now = currentStatus();
            if (now != last) {
                last = now;
                State::deliver(state, now);
            }
        }
    });
}

void PathMonitor::cancel() {
    std::thread reader;
    int eventSocket = -1;
    int wakeFd = -1;
    {
        std::lock_guard readerLock(readerMutex_);
        if (!state_) {
            // Never started: a later start does nothing.
            state_ = std::make_shared<State>();
            state_->cancelled = true;
            return;
        }
        reader = std::move(reader_);
        eventSocket = std::exchange(eventSocket_, -1);
        wakeFd = std::exchange(wakeFd_, -1);
    }
    UpdateHandler dropped;
    {
        std::unique_lock lock(state_->mutex);
        state_->cancelled = true;
        dropped = std::move(state_->onUpdate);
        state_->onUpdate = nullptr;
        state_->deliveryEnded.wait(
            lock, [&] { return !state_->deliveringOn || *state_->deliveringOn == std::this_thread::get_id(); });
    }
    if (reader.joinable()) {
        const std::uint64_t one = 1;
        (void)!::write(wakeFd, &one, sizeof one);
        reader.join();
    }
    {
        // Queued updates may outlive the monitor; they must not keep its executor alive.
        std::lock_guard readerLock(readerMutex_);
        state_->executor.reset();
    }
    // Closed only by the caller that took them, after the reader has ended.
    if (eventSocket >= 0) {
        ::close(eventSocket);
    }
    if (wakeFd >= 0) {
        ::close(wakeFd);
    }
}

} // namespace Platform::NetworkPath
