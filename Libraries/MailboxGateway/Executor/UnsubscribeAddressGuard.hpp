#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MailboxGateway {

/// Keeps unsubscribe POSTs, whose targets come from headers anyone can write, off this machine and its networks.
/// An address is refused when it is unspecified, loopback (127.0.0.0/8, ::1), private (10/8, 172.16/12,
/// 192.168/16), carrier-grade NAT (100.64/10), link-local (169.254/16, fe80::/10), unique-local (fc00::/7) or
/// multicast (224/4, ff00::/8); an IPv4-mapped IPv6 address is judged by its IPv4 address.
class UnsubscribeAddressGuard {
public:
    /// The numeric addresses a host name resolves to (getaddrinfo unless replaced); empty when it resolves to none.
    using Resolver = std::function<std::vector<std::string>(const std::string& host)>;

    /// Whether `address` (numeric IPv4 or IPv6, brackets allowed) may be contacted; false for anything that is not
    /// a numeric address.
    [[nodiscard]] static bool isPublicAddress(std::string_view address);
    /// The addresses to connect to for `host`: the host itself when it is an IP literal, else every address it
    /// resolves to; nothing (refused) when any of them is not public or none resolves.
    [[nodiscard]] static std::optional<std::vector<std::string>> checkedAddresses(const std::string& host,
                                                                                  const Resolver& resolve);
    /// getaddrinfo's numeric addresses of `host`, distinct, in its order.
    [[nodiscard]] static std::vector<std::string> systemResolve(const std::string& host);
};

} // namespace MailboxGateway
