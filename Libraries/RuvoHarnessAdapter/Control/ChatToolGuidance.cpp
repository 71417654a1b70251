/*
 * Neutralizes harness tags in outside text and wraps a queued request as a small JSON note.
 * `escapingHarnessTags` visits every "<" and lets `opensHarnessTag` look past white space and
 * slashes before `matchesTag` compares the names; a hit has its "<" replaced. `queuedRequestNote`
 * runs that escaping first, then repairs the encoding if needed, and encodes the result last. No
 * state is kept between calls.
 */
#include <RuvoHarnessAdapter/Control/ChatToolGuidance.hpp>

#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cstring>
#include <vector>

namespace RuvoHarnessAdapter::ChatToolGuidance {

namespace {

namespace Unicode = Platform::Foundation::Unicode;

/// The offset of the first scalar at or after `offset` that is not White_Space.
std::size_t skippingWhiteSpace(std::string_view text, std::size_t offset) {
    while (offset < text.size()) {
        std::size_t next = offset;
        if (!Unicode::isWhitespaceOrNewline(Unicode::detail::decodeScalar(text, next))) {
            break;
        }
        offset = next;
    }
    return offset;
}

// `offset` must not exceed the text's size, or the unsigned subtraction would wrap and the loop
// would read past the end. `tag` must be lower case, since only the text's letters are folded.
bool matchesTag(std::string_view text, std::size_t offset, std::string_view tag) {
    // The names are ASCII, so a scalar can equal one of their letters only as a single byte.
    if (text.size() - offset < tag.size()) {
        return false;
    }
    for (std::size_t index = 0; index < tag.size(); ++index) {
        char byte = text[offset + index];
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte - 'A' + 'a');
        }
        if (byte != tag[index]) {
            return false;
        }
    }
    return true;
}

// For "<\/ Turn-Seal" the backslash is stepped over, then the slash and the space, and the
// comparison starts at "T". The backslash counts only when a slash follows it directly.
bool opensHarnessTag(std::string_view text, std::size_t lessThan) {
    std::size_t at = skippingWhiteSpace(text, lessThan + 1);
    if (at + 1 < text.size() && text[at] == '\\' && text[at + 1] == '/') {
        ++at;
    }
    if (at < text.size() && text[at] == '/') {
        at = skippingWhiteSpace(text, at + 1);
    }
    for (const std::string_view tag : harnessTags) {
        if (matchesTag(text, at, tag)) {
            return true;
        }
    }
    return false;
}

std::string replacingIllFormedUTF8(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = offset;
        const char32_t scalar = Unicode::detail::decodeScalar(text, offset);
        // The decoder's U+FFFD can also stand for a real U+FFFD in the text, which is told apart
        // by its three bytes and copied as it is.
        if (scalar == U'\uFFFD' && !(offset - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) {
            repaired += "\xEF\xBF\xBD";
        } else {
            repaired.append(text.substr(start, offset - start));
        }
    }
    return repaired;
}

} // namespace

std::string escapingHarnessTags(std::string text) {
    const std::string_view view(text);
    std::size_t lessThan = view.find('<');
    if (lessThan == std::string_view::npos) {
        return text;
    }
    std::string escaped;
    std::size_t copied = 0;
    // "a<b <turn-seal>" keeps its first "<", because "b" starts no tag; the second gives "a<b
    // &lt;turn-seal>". Skipped ones need no copying here, as the next hit or the final append
    // takes everything from `copied` on.
    for (; lessThan != std::string_view::npos; lessThan = view.find('<', lessThan + 1)) {
        if (!opensHarnessTag(view, lessThan)) {
            continue;
        }
        if (escaped.empty()) {
            escaped.reserve(text.size() + 16);
        }
        escaped.append(view.substr(copied, lessThan - copied));
        escaped += "&lt;";
        copied = lessThan + 1;
    }
    // `copied` is at least 1 after any replacement, so 0 means that no tag was found and the input
    // can be handed back unchanged.
    if (copied == 0) {
        return text;
    }
    escaped.append(view.substr(copied));
    return escaped;
}

std::optional<std::string> queuedRequestNote(std::string_view request) {
    std::string escaped = escapingHarnessTags(std::string(request));
    // The repair builds a second string, so it runs only for a request that is not valid UTF-8.
    if (!Platform::Foundation::isValidUTF8(escaped)) {
        escaped = replacingIllFormedUTF8(escaped);
    }
    Platform::Foundation::JSONObject note;
    note.insertOrAssign("queued_request", std::move(escaped));
    try {
        return Platform::Foundation::JSONWriter::write(Platform::Foundation::JSONValue(std::move(note)),
                                                       {.sortedKeys = true, .escapesSlashes = false});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace RuvoHarnessAdapter::ChatToolGuidance
