#pragma once

#include <Platform/HTTP/HTTPHeaders.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Platform::HTTP {

/// The head of the final (non-interim) response.
struct HTTPURLResponse {
    int statusCode = 0;
    HTTPHeaders headers;

    /// Header lookup without regard to letter case.
    [[nodiscard]] std::optional<std::string> value(std::string_view field) const { return headers.value(field); }
};

} // namespace Platform::HTTP
