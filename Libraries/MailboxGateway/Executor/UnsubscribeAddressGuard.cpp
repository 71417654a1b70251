#include <MailboxGateway/Executor/UnsubscribeAddressGuard.hpp>

#include <algorithm>
#include <array>
#include <cstdint>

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

bool isPublicIPv4(std::uint32_t a) {
    const auto in = [a](std::uint32_t network, int bits) {
        const std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
        return (a & mask) == network;
    };
    return !(in(0x00000000, 8) ||  // "this network", the unspecified address included
             in(0x0A000000, 8) ||  // private
             in(0x64400000, 10) || // carrier-grade NAT
             in(0x7F000000, 8) ||  // loopback
             in(0xA9FE0000, 16) || // link-local
             in(0xAC100000, 12) || // private
             in(0xC0A80000, 16) || // private
             in(0xE0000000, 4));   // multicast
}

bool isPublicIPv6(const std::array<std::uint8_t, 16>& b) {
    const bool zeroPrefix = std::all_of(b.begin(), b.begin() + 10, [](std::uint8_t x) { return x == 0; });
    if (zeroPrefix && b[10] == 0xFF && b[11] == 0xFF) { // IPv4-mapped
        return isPublicIPv4(std::uint32_t{b[12]} << 24 | std::uint32_t{b[13]} << 16 | std::uint32_t{b[14]} << 8 |
                            b[15]);
    }
    const bool zeroUpToLast = std::all_of(b.begin(), b.begin() + 15, [](std::uint8_t x) { return x == 0; });
    if (zeroUpToLast && (b[15] == 0 || b[15] == 1)) { // unspecified, loopback
        return false;
    }
    if ((b[0] & 0xFE) == 0xFC) { // unique-local
        return false;
    }
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) { // link-local
        return false;
    }
    return b[0] != 0xFF; // multicast
}

} // namespace

bool UnsubscribeAddressGuard::isPublicAddress(std::string_view address) {
    const std::string text = unbracketed(address);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        return isPublicIPv4(ntohl(v4.s_addr));
    }
    std::array<std::uint8_t, 16> v6{};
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
