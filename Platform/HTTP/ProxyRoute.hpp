#pragma once

#include <string>
#include <string_view>

namespace Platform::HTTP::detail {

/// Whether `host`, as libcurl reads it from a URL (an IPv6 address in brackets), names this machine: localhost,
/// an address of 127.0.0.0/8, or ::1 (an IPv4-mapped loopback address included).
[[nodiscard]] bool isLoopbackHost(std::string_view host);

/// The proxy that a request for `url` goes through, empty for none: none for a loopback host, which is always
/// reached directly; otherwise the one the environment names for the URL's scheme, as libcurl would pick it
/// ("<scheme>_proxy", its upper-case form except for http, then "all_proxy" or "ALL_PROXY"). libcurl still leaves
/// out the hosts that "no_proxy" names.
[[nodiscard]] std::string proxyFor(std::string_view scheme, std::string_view host);

/// `proxy` as scheme://host[:port], without any credentials it holds, for messages.
[[nodiscard]] std::string proxyName(const std::string& proxy);

} // namespace Platform::HTTP::detail
