#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::SignIn {

/// The head of one HTTP/1.x request (RFC 9112) as the redirect listener reads it from whoever connects.
struct HTTPRequestHead {
    std::string method;
    /// The origin-form target as sent: the path, then "?" and the query when there is one.
    std::string target;
    /// "HTTP/1.0" or "HTTP/1.1".
    std::string version;
    std::vector<std::pair<std::string, std::string>> fields;

    /// The target up to its "?", not decoded.
    [[nodiscard]] std::string_view path() const;
    /// The text after the first "?", if any.
    [[nodiscard]] std::optional<std::string_view> query() const;
    friend bool operator==(const HTTPRequestHead&, const HTTPRequestHead&) = default;
};

/// A strict reader of request heads: a request line of a token method, an origin-form target of visible ASCII and
/// HTTP/1.0 or 1.1, then header fields of a token name and a value without control characters, each line ended by
/// CRLF, and the empty line. Folded lines, bare LF, absolute or asterisk targets and heads over `maximumHeadSize`
/// bytes or `maximumFieldCount` fields are refused.
class HTTPRequestHeadParser {
public:
    static constexpr std::size_t maximumHeadSize = 8192;
    static constexpr std::size_t maximumFieldCount = 64;

    enum class Status { incomplete, complete, malformed };
    struct Result {
        Status status = Status::incomplete;
        /// Filled when complete.
        HTTPRequestHead head;
        /// Bytes of the head, the empty line included, when complete.
        std::size_t length = 0;
    };

    /// Reads the head at the start of `bytes`; incomplete while no empty line has arrived and nothing is wrong yet.
    [[nodiscard]] static Result parse(std::string_view bytes);
};

/// The parameters of a query or form text ("a=1&b=x+y%21"), decoded ("+" as a space); nothing when a name comes
/// twice, a name is empty or an escape is broken, so that no parameter can be smuggled in beside another.
[[nodiscard]] std::optional<std::map<std::string, std::string>> parseQueryParameters(std::string_view query);

/// "name=value" pairs joined with "&", each side escaped as a form value (RFC 3986 unreserved bytes kept).
[[nodiscard]] std::string formEncoded(const std::vector<std::pair<std::string, std::string>>& parameters);

} // namespace Platform::SignIn
