#include <MailboxGateway/Executor/UnsubscribeAddressGuard.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace MailboxGateway {

namespace {

std::string unbracketed(std::string_view address) {
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
    }
    return std::string(address);
}

/// A block of the IANA special-purpose address registries: `bits` leading bits of `prefix`, and whether the registry
/// marks it globally reachable. Blocks marked "N/A" count as not reachable.
template <std::size_t Size> struct Block {
    std::array<std::uint8_t, Size> prefix;
    int bits;
    bool globallyReachable;

    [[nodiscard]] bool contains(const std::array<std::uint8_t, Size>& address) const {
        for (int bit = 0; bit < bits; bit += 8) {
            const int take = std::min(8, bits - bit);
            const auto mask = static_cast<std::uint8_t>(0xFF << (8 - take));
            const auto index = static_cast<std::size_t>(bit / 8);
            if ((address[index] & mask) != (prefix[index] & mask)) {
                return false;
            }
        }
        return true;
    }
};

using V4 = std::array<std::uint8_t, 4>;
using V6 = std::array<std::uint8_t, 16>;

// The registry entries not marked globally reachable, and the reachable ones nested inside them. Multicast is no
// entry of these registries but is never a unicast endpoint either.
constexpr auto ipv4Blocks = std::to_array<Block<4>>({
    {{0, 0, 0, 0}, 8, false},          // "this network"
    {{10, 0, 0, 0}, 8, false},         // private
    {{100, 64, 0, 0}, 10, false},      // shared address space (carrier-grade NAT)
    {{127, 0, 0, 0}, 8, false},        // loopback
    {{169, 254, 0, 0}, 16, false},     // link-local
    {{172, 16, 0, 0}, 12, false},      // private
    {{192, 0, 0, 0}, 24, false},       // IETF protocol assignments
    {{192, 0, 0, 9}, 32, true},        // port control protocol anycast
    {{192, 0, 0, 10}, 32, true},       // TURN relay anycast
    {{192, 0, 2, 0}, 24, false},       // documentation
    {{192, 88, 99, 0}, 24, false},     // deprecated 6to4 relay anycast, 6a44 relays
    {{192, 168, 0, 0}, 16, false},     // private
    {{198, 18, 0, 0}, 15, false},      // benchmarking
    {{198, 51, 100, 0}, 24, false},    // documentation
    {{203, 0, 113, 0}, 24, false},     // documentation
    {{224, 0, 0, 0}, 4, false},        // multicast
    {{240, 0, 0, 0}, 4, false},        // reserved
    {{255, 255, 255, 255}, 32, false}, // limited broadcast
});

constexpr V6 v6(std::initializer_list<std::uint16_t> groups) {
    V6 bytes{};
    std::size_t index = 0;
    for (const std::uint16_t group : groups) {
        bytes[index++] = static_cast<std::uint8_t>(group >> 8);
        bytes[index++] = static_cast<std::uint8_t>(group & 0xFF);
    }
    return bytes;
}

// The unspecified and loopback addresses are IPv4-compatible forms of 0.0.0.0/8, judged there.
constexpr auto ipv6Blocks = std::to_array<Block<16>>({
    {v6({0x64, 0xff9b, 1}), 48, false},             // local-use IPv4/IPv6 translation
    {v6({0x100, 0, 0, 0}), 64, false},              // discard-only
    {v6({0x100, 0, 0, 1}), 64, false},              // dummy prefix
    {v6({0x2001}), 23, false},                      // IETF protocol assignments, Teredo included
    {v6({0x2001, 1, 0, 0, 0, 0, 0, 1}), 128, true}, // port control protocol anycast
    {v6({0x2001, 1, 0, 0, 0, 0, 0, 2}), 128, true}, // TURN relay anycast
    {v6({0x2001, 1, 0, 0, 0, 0, 0, 3}), 128, true}, // DNS-SD service registration anycast
    {v6({0x2001, 3}), 32, true},                    // AMT
    {v6({0x2001, 4, 0x112}), 48, true},             // AS112
    {v6({0x2001, 0x20}), 28, true},                 // ORCHIDv2
    {v6({0x2001, 0x30}), 28, true},                 // drone remote ID
    {v6({0x2001, 0xdb8}), 32, false},               // documentation
    {v6({0x3fff}), 20, false},                      // documentation
    {v6({0x5f00}), 16, false},                      // segment routing
    {v6({0xfc00}), 7, false},                       // unique-local
    {v6({0xfe80}), 10, false},                      // link-local
    {v6({0xff00}), 8, false},                       // multicast
});

/// The most specific block holding `address` decides; an address in no block is public.
template <std::size_t Size, std::size_t Count>
[[nodiscard]] bool isGloballyReachable(const std::array<Block<Size>, Count>& blocks,
                                       const std::array<std::uint8_t, Size>& address) {
    const Block<Size>* best = nullptr;
    for (const auto& block : blocks) {
        if (block.contains(address) && (!best || block.bits > best->bits)) {
            best = &block;
        }
    }
    return !best || best->globallyReachable;
}

bool isPublicIPv4(const V4& address) {
    return isGloballyReachable(ipv4Blocks, address);
}

V4 ipv4At(const V6& address, std::size_t offset) {
    return {address[offset], address[offset + 1], address[offset + 2], address[offset + 3]};
}

bool isPublicIPv6(const V6& address) {
    const auto zeros = [&address](std::size_t from, std::size_t to) {
        return std::all_of(address.begin() + static_cast<std::ptrdiff_t>(from),
                           address.begin() + static_cast<std::ptrdiff_t>(to), [](std::uint8_t b) { return b == 0; });
    };
    // IPv6 forms that carry an IPv4 address reach that address, so they are judged by it: IPv4-mapped
    // (::ffff:0:0/96), IPv4-compatible (::/96, "::" and "::1" included), NAT64 (64:ff9b::/96) and 6to4 (2002::/16,
    // the IPv4 address in bits 16 to 47).
    if (zeros(0, 10) && address[10] == 0xFF && address[11] == 0xFF) {
        return isPublicIPv4(ipv4At(address, 12));
    }
    if (zeros(0, 12)) {
        return isPublicIPv4(ipv4At(address, 12));
    }
    if (address[0] == 0x00 && address[1] == 0x64 && address[2] == 0xFF && address[3] == 0x9B && zeros(4, 12)) {
        return isPublicIPv4(ipv4At(address, 12));
    }
    if (address[0] == 0x20 && address[1] == 0x02) {
        return isPublicIPv4(ipv4At(address, 2));
    }
    // Outside those forms only global unicast (2000::/3) is routed: the rest of the space is reserved, unassigned
    // or deprecated (site-local fec0::/10, IPv4-translated ::ffff:0:0:0/96).
    if ((address[0] & 0xE0) != 0x20) {
        return false;
    }
    return isGloballyReachable(ipv6Blocks, address);
}

} // namespace

bool UnsubscribeAddressGuard::isPublicAddress(std::string_view address) {
    const std::string text = unbracketed(address);
    V4 v4{};
    if (inet_pton(AF_INET, text.c_str(), v4.data()) == 1) {
        return isPublicIPv4(v4);
    }
    V6 v6{};
    if (inet_pton(AF_INET6, text.c_str(), v6.data()) == 1) {
        return isPublicIPv6(v6);
    }
    return false;
}

std::optional<std::vector<std::string>> UnsubscribeAddressGuard::checkedAddresses(const std::string& host,
                                                                                  const Resolver& resolve) {
    const std::string literal = unbracketed(host);
    in_addr v4{};
    std::array<std::uint8_t, 16> v6{};
    std::vector<std::string> addresses;
    if (inet_pton(AF_INET, literal.c_str(), &v4) == 1 || inet_pton(AF_INET6, literal.c_str(), v6.data()) == 1) {
        addresses.push_back(literal);
    } else {
        addresses = resolve(host);
    }
    if (addresses.empty() || !std::ranges::all_of(addresses, isPublicAddress)) {
        return std::nullopt;
    }
    return addresses;
}

std::vector<std::string> UnsubscribeAddressGuard::systemResolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) {
        return {};
    }
    std::vector<std::string> addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* where = nullptr;
        if (entry->ai_family == AF_INET) {
            where = &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
        } else if (entry->ai_family == AF_INET6) {
            where = &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr;
        }
        if (where && inet_ntop(entry->ai_family, where, text, sizeof text)) {
            if (std::ranges::find(addresses, text) == addresses.end()) {
                addresses.emplace_back(text);
            }
        }
    }
    freeaddrinfo(found);
    return addresses;
}

} // namespace MailboxGateway
