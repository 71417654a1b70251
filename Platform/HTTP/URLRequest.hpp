#pragma once

#include <Platform/HTTP/HTTPHeaders.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Platform::HTTP {

/// One HTTP request: method, absolute URL, header fields and an optional body.
struct URLRequest {
    /// Absent means "GET".
    std::optional<std::string> method;
    std::string url;
    HTTPHeaders headers;
    std::optional<std::string> body;

    /// Sets one header field, replacing any earlier value of that field.
    void setValue(std::string value, std::string_view field) { headers.set(field, std::move(value)); }
    [[nodiscard]] std::optional<std::string> value(std::string_view field) const { return headers.value(field); }
    friend bool operator==(const URLRequest&, const URLRequest&) = default;
};

} // namespace Platform::HTTP
