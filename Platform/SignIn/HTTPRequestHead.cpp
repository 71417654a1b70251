/*
 * Parses request heads and form-encoded text without trusting their shape. The parser keeps no
 * state between calls: the caller passes the bytes gathered so far from the start, and passes them
 * again with more added while the result is incomplete. Lines are cut at CRLF and checked piece by
 * piece before being copied into the head, so the result does not depend on the input buffer. The
 * query of a parsed head can then go to the parameter parser, which does the decoding.
 */
#include <Platform/SignIn/HTTPRequestHead.hpp>

#include <Platform/Foundation/URL.hpp>

namespace Platform::SignIn {
namespace {

bool isTokenCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Refusing empty text is what rejects a request line without a method and a field line that starts
// with its colon.
bool isToken(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!isTokenCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool isOriginTarget(std::string_view text) {
    if (text.empty() || text.front() != '/') {
        return false;
    }
    for (const char c : text) {
        // Bytes from 0x80 up are refused whether char is signed or not: they are negative and
        // caught by the first test, or large and caught by the second.
        if (c <= 0x20 || c >= 0x7f || c == '#') {
            return false;
        }
    }
    return true;
}

/// Field values: visible ASCII, spaces, tabs and bytes from 0x80 up; no other control character.
bool isFieldValue(std::string_view text) {
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Checks the escapes and turns each "+" into a space before percent-decoding. The order matters:
// "a+b%2Bc" becomes "a b+c", while decoding first would turn the escaped plus into a space too.
std::optional<std::string> formDecoded(std::string_view text) {
    std::string plus;
    plus.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))) {
            return std::nullopt;
        }
        plus.push_back(text[i] == '+' ? ' ' : text[i]);
    }
    return Foundation::percentDecoded(plus);
}

} // namespace

// The view points into the target, so it must not outlive the head or a change to it.
std::string_view HTTPRequestHead::path() const {
    const std::string_view view(target);
    return view.substr(0, view.find('?'));
}

// "/cb" has no query while "/cb?" has an empty one. Later question marks belong to the query.
std::optional<std::string_view> HTTPRequestHead::query() const {
    const std::string_view view(target);
    const auto mark = view.find('?');
    if (mark == std::string_view::npos) {
        return std::nullopt;
    }
    return view.substr(mark + 1);
}

HTTPRequestHeadParser::Result HTTPRequestHeadParser::parse(std::string_view bytes) {
    Result result;
    // Starts from a fresh result so that a refusal never carries a half-filled head.
    const auto malformed = [&] {
        result = Result{};
        result.status = Status::malformed;
        return result;
    };
    std::size_t position = 0;
    bool requestLine = true;
    while (true) {
        const auto end = bytes.find("\r\n", position);
        const std::string_view rest =
            bytes.substr(position, end == std::string_view::npos ? bytes.npos : end - position);
        // A lone CR or LF is never part of a well-formed line; a CR may end the bytes so far, before its LF.
        const bool pendingCR = end == std::string_view::npos && !rest.empty() && rest.back() == '\r';
        // A CR just before the found CRLF is refused as well, since pendingCR holds only when no
        // CRLF was found.
        if (rest.substr(0, rest.size() - (pendingCR ? 1 : 0)).find_first_of("\r\n") != std::string_view::npos) {
            return malformed();
        }
        if (end == std::string_view::npos) {
            // With 8192 bytes in and the head still open, its end must fall past the limit, so
            // waiting is pointless. At 8191 bytes ending in CR, one LF can still complete it.
            if (bytes.size() >= maximumHeadSize) {
                return malformed();
            }
            return Result{};
        }
        // Counts the head only, so bytes after it may take the input past the limit.
        if (end + 2 > maximumHeadSize) {
            return malformed();
        }
        const std::string_view line = rest;
        position = end + 2;
        if (requestLine) {
            requestLine = false;
            const auto first = line.find(' ');
            const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
            // Exactly two spaces are allowed, so doubled or trailing ones are refused. An empty
            // first line has none and fails here too.
            if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
                return malformed();
            }
            const auto method = line.substr(0, first);
            const auto target = line.substr(first + 1, second - first - 1);
            const auto version = line.substr(second + 1);
            if (!isToken(method) || !isOriginTarget(target) || (version != "HTTP/1.1" && version != "HTTP/1.0")) {
                return malformed();
            }
            result.head.method = method;
            result.head.target = target;
            result.head.version = version;
            continue;
        }
        if (line.empty()) {
            result.status = Status::complete;
            result.length = position;
            return result;
        }
        const auto colon = line.find(':');
        // The name check also refuses folded lines and a space before the colon, as a space is no
        // token character. The count is tested before adding, so the 64th field is accepted and
        // the 65th refused.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon)) ||
            result.head.fields.size() == maximumFieldCount) {
            return malformed();
        }
        const auto value = trimmed(line.substr(colon + 1));
        if (!isFieldValue(value)) {
            return malformed();
        }
        result.head.fields.emplace_back(line.substr(0, colon), value);
    }
}

std::optional<std::map<std::string, std::string>> parseQueryParameters(std::string_view query) {
    std::map<std::string, std::string> parameters;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const auto pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        // Splits at the first "=", so "a=b=c" gives "b=c" for a, and "a" alone gives an empty
        // value.
        const auto equals = pair.find('=');
        auto name = formDecoded(pair.substr(0, equals));
        auto value = formDecoded(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        // Names are compared after decoding, so "a=1&%61=2" is refused as a duplicate.
        if (!name || !value || name->empty() || !parameters.emplace(std::move(*name), std::move(*value)).second) {
            return std::nullopt;
        }
    }
    return parameters;
}

std::string formEncoded(const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::string text;
    for (const auto& [name, value] : parameters) {
        // A written pair has at least its "=", so the text is non-empty from the second pair on,
        // even if the first name and value were empty.
        if (!text.empty()) {
            text += '&';
        }
        text += Foundation::percentEncoded(name, "-._~");
        text += '=';
        text += Foundation::percentEncoded(value, "-._~");
    }
    return text;
}

} // namespace Platform::SignIn
