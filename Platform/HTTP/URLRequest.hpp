#pragma once

#include <Platform/HTTP/HTTPHeaders.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::HTTP {

/// One HTTP request: method, absolute URL, header fields and an optional body.
struct URLRequest {
    /// Absent means "GET".
    std::optional<std::string> method;
    std::string url;
    HTTPHeaders headers;
    std::optional<std::string> body;
    /// Where the transfer connects instead of looking the host up: entries "host:port:address[,address…]" (an IPv6
    /// address in brackets). Pins a host to addresses checked before the request, so a second lookup cannot
    /// change them. Empty: the host is looked up.
    std::vector<std::string> resolvedAddresses = {};

    /// Sets one header field, replacing any earlier value of that field.
    void setValue(std::string value, std::string_view field) { headers.set(field, std::move(value)); }
    [[nodiscard]] std::optional<std::string> value(std::string_view field) const { return headers.value(field); }
    friend bool operator==(const URLRequest&, const URLRequest&) = default;
};

} // namespace Platform::HTTP
