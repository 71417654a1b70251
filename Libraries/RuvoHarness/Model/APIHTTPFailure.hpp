#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// A provider's HTTP answer that the client could not take as a reply.
struct APIHTTPFailure {
    using Headers = std::map<std::string, std::string>;

    int status = 0;
    /// The response body as text.
    std::string body;
    /// Absent when the client had no headers at all.
    std::optional<Headers> headers;

    /// The value of the header named `name` in any letter case; when two names differ only in case, either value.
    [[nodiscard]] std::optional<std::string> value(std::string_view name) const;

    /// The "Retry-After" header as seconds, fraction kept. Only a plain decimal number, after spaces and tabs are
    /// trimmed from both ends, gives a value; a negative or overflowing number, an HTTP date or any other text
    /// gives none, so the caller falls back to its own back-off.
    [[nodiscard]] std::optional<double> retryAfter() const;

    friend bool operator==(const APIHTTPFailure&, const APIHTTPFailure&) = default;
};

} // namespace RuvoHarness
