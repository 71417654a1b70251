// NetworkPathRoutes: any bytes read as one rtnetlink route message stay within the message, and only a route
// message can name interfaces.
#include "FuzzCheck.hpp"

#include <Platform/NetworkPath/PathMonitor.hpp>

#include <cstddef>
#include <cstring>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> message(reinterpret_cast<const std::byte*>(data), size);
    const auto interfaces = Platform::NetworkPath::PathMonitor::defaultRouteInterfaces(message);
    if (size >= sizeof(nlmsghdr)) {
        nlmsghdr header{};
        std::memcpy(&header, data, sizeof header);
        RUVO_FUZZ_CHECK(header.nlmsg_type == RTM_NEWROUTE || interfaces.empty());
    } else {
        RUVO_FUZZ_CHECK(interfaces.empty());
    }
    return 0;
}
