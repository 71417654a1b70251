/*
 * Turns the body of a batch answer into messages or label lists, one embedded response at a time.
 * Both parse functions go through `subResponses`: the boundary is taken from the content type, the
 * body is cut at each delimiter, and index, status and JSON are then read from each kept piece on
 * their own. The pieces are views into the caller's body, while the JSON is copied out of them.
 * UTF-8 is checked once on the whole body, and the scalar helpers lean on that check.
 */
#include <MailboxGateway/Transport/GmailBatchParser.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <charconv>
#include <limits>

namespace MailboxGateway {

namespace {

// Tab needs its own test because Unicode files it under control characters, while U+0020 and
// U+00A0 are both space separators.
bool isHorizontalSpace(char32_t scalar) {
    return scalar == U'\t' || Platform::Foundation::Unicode::generalCategory(scalar) ==
                                  Platform::Foundation::Unicode::GeneralCategory::spaceSeparator;
}

/// The scalar at `at` of valid UTF-8 text and its length in bytes.
std::pair<char32_t, std::size_t> scalarAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Clamping keeps the reads inside `text` when a sequence is cut short at its end.
    length = std::min(length, text.size() - at);
    // The mask keeps the payload bits of the lead byte. For E2 80 A8 the length is 3, the mask is
    // 0x3F >> 2 = 0x0F and the lead gives 2; two shifts by six bits then build U+2028.
    char32_t scalar = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        scalar = (scalar << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return {scalar, length};
}

/// The scalar just before `end`.
std::pair<char32_t, std::size_t> scalarBefore(std::string_view text, std::size_t end) {
    // Walks back over continuation bytes (10xxxxxx) to the lead byte. `end` must be above 0, which
    // the caller's check for empty text ensures.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return scalarAt(text, start);
}

// Strips whole scalars, not bytes, so that a two-byte space such as U+00A0 is removed in one
// piece. Quotes and spaces inside the text stay, and text made up of nothing else comes back
// empty.
std::string_view trimmedOfSpaceAndQuotes(std::string_view text) {
    const auto dropped = [](char32_t scalar) { return scalar == U'"' || isHorizontalSpace(scalar); };
    while (!text.empty()) {
        const auto [scalar, length] = scalarAt(text, 0);
        if (!dropped(scalar)) {
            break;
        }
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const auto [scalar, length] = scalarBefore(text, text.size());
        if (!dropped(scalar)) {
            break;
        }
        text.remove_suffix(length);
    }
    return text;
}

// Gives the offset of the first match or npos. Only A to Z are folded, so the bytes of multi-byte
// characters must match exactly.
std::size_t findIgnoringASCIICase(std::string_view text, std::string_view needle) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (needle.size() > text.size()) {
        return std::string_view::npos;
    }
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < needle.size() && lower(text[at + i]) == lower(needle[i])) {
            ++i;
        }
        if (i == needle.size()) {
            return at;
        }
    }
    return std::string_view::npos;
}

/// The decimal value of the run of numeric characters at the start of `text`: none when the run is empty, holds
/// digits of another script or a numeral, or overflows.
std::optional<std::int64_t> leadingNumber(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    // Only the character right after the ASCII digits is examined: "12a" still gives 12, but "12"
    // followed by an Arabic-Indic digit gives none instead of a shortened number.
    if (digits < text.size() && static_cast<unsigned char>(text[digits]) >= 0x80 &&
        Platform::Foundation::Unicode::hasNumericType(scalarAt(text, digits).first)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    // With no digits there is nothing to convert, so "-5" gives none, and a value beyond the
    // 64-bit range is reported by `from_chars` as an error.
    if (digits == 0 || std::from_chars(text.data(), text.data() + digits, value).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

/// Where the first line break of `text` starts: LF, VT, FF, CR, U+0085, U+2028 or U+2029.
std::size_t lineBreak(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // This range covers LF, VT, FF and CR, which are the adjacent codes 0x0A to 0x0D.
        if (c >= '\n' && c <= '\r') {
            return at;
        }
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("\xC2\x85") || rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
            return at;
        }
    }
    // Without a break the whole text counts as one line, so callers can pass the result straight
    // to `substr`.
    return text.size();
}

// The view borrows the bytes of `body`, so `body` must outlive it and every piece cut from it.
std::string_view textOf(const Platform::Foundation::Data& body) {
    return {reinterpret_cast<const char*>(body.bytes().data()), body.size()};
}

/// The parts of `body` that hold an embedded response, in order.
std::vector<std::string_view> pieces(const Platform::Foundation::Data& body, std::string_view contentType) {
    std::vector<std::string_view> kept;
    const std::string_view text = textOf(body);
    const std::string boundary = GmailBatchParser::boundary(contentType);
    // Limits and encoding are checked before any cutting; when one fails, the empty list makes the
    // whole answer count as having no parts. The boundary limit is compared with a length in
    // bytes.
    if (text.size() > GmailBatchParser::maximumBodyBytes || boundary.size() > GmailBatchParser::maximumBoundaryLength ||
        !Platform::Foundation::isValidUTF8(text)) {
        return kept;
    }
    const std::string delimiter = "--" + boundary;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(delimiter, start);
        const std::string_view piece = text.substr(start, found == std::string_view::npos ? text.npos : found - start);
        // Text before the first delimiter and the "--" left after the closing one usually hold no
        // "HTTP/" and drop out here. For "--b", a response, then "--b--", three pieces are seen
        // and one is kept.
        if (piece.find("HTTP/") != std::string_view::npos) {
            // Tested before the push, so exactly `maximumParts` pieces can be kept and the next
            // one that qualifies ends the scan.
            if (kept.size() == GmailBatchParser::maximumParts) {
                break;
            }
            kept.push_back(piece);
        }
        if (found == std::string_view::npos) {
            break;
        }
        start = found + delimiter.size();
    }
    return kept;
}

std::vector<GmailBatchParser::SubResponse> responsesOf(const std::vector<std::string_view>& parts) {
    std::vector<GmailBatchParser::SubResponse> responses;
    responses.reserve(parts.size());
    for (const auto part : parts) {
        // The three fields are read independently: a part with a bad Content-ID can still carry a
        // status and JSON, and the callers decide what is enough.
        responses.push_back({GmailBatchParser::contentIDIndex(part), GmailBatchParser::partStatus(part),
                             GmailBatchParser::jsonBody(part)});
    }
    return responses;
}

} // namespace

std::string GmailBatchParser::boundary(std::string_view contentType) {
    if (!Platform::Foundation::isValidUTF8(contentType)) {
        return {};
    }
    constexpr std::string_view marker = "boundary=";
    std::string_view piece = contentType;
    // The last marker wins and matching is case-sensitive. From `multipart/mixed;
    // boundary="batch_a"; charset=UTF-8` the piece is `"batch_a"; charset=UTF-8`, which the cut at
    // the semicolon and the trimming reduce to batch_a. Without a marker, the text up to the first
    // semicolon is used.
    if (const auto last = contentType.rfind(marker); last != std::string_view::npos) {
        piece = contentType.substr(last + marker.size());
    }
    piece = piece.substr(0, piece.find(';'));
    return std::string(trimmedOfSpaceAndQuotes(piece));
}

std::vector<GmailBatchParser::SubResponse> GmailBatchParser::subResponses(const Platform::Foundation::Data& body,
                                                                          std::string_view contentType) {
    return responsesOf(pieces(body, contentType));
}

std::optional<std::int64_t> GmailBatchParser::contentIDIndex(std::string_view part) {
    constexpr std::string_view name = "Content-ID:";
    const std::size_t at = findIgnoringASCIICase(part, name);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view value = part.substr(at + name.size());
    // Cutting at the line break keeps the search for "msg" from running on into later headers or
    // the payload, and makes the length limit apply to this one value.
    value = value.substr(0, lineBreak(value));
    if (value.size() > maximumContentIDLength) {
        return std::nullopt;
    }
    const std::size_t msg = value.find("msg");
    if (msg == std::string_view::npos) {
        return std::nullopt;
    }
    // For the value " <response-msg12>" the digits after "msg" give 12, and the closing bracket
    // ends the number.
    return leadingNumber(value.substr(msg + 3));
}

std::optional<std::int64_t> GmailBatchParser::partStatus(std::string_view part) {
    const std::size_t version = part.find("HTTP/");
    if (version == std::string_view::npos) {
        return std::nullopt;
    }
    // Searching from the version skips any spaces in the headers before it: "HTTP/1.1 200 OK"
    // gives the text "200 OK" and so 200.
    const std::size_t space = part.find(' ', version);
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    return leadingNumber(part.substr(space + 1));
}

std::optional<std::string> GmailBatchParser::jsonBody(std::string_view part) {
    const std::size_t start = part.find('{');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    // Braces count only outside strings, so `{"a":"}"}` ends at its last brace. Only the balance
    // is checked here; whether the text is valid JSON is left to the parser that receives it.
    bool inString = false;
    bool escaped = false;
    std::size_t depth = 0;
    for (std::size_t at = start; at < part.size(); ++at) {
        const char c = part[at];
        // Must come first, so that an escaped quote does not close the string and the second of
        // two backslashes does not escape what follows.
        if (escaped) {
            escaped = false;
        } else if (c == '"') {
            inString = !inString;
        } else if (c == '\\') {
            escaped = inString;
        } else if (!inString && c == '{') {
            // The scan starts on a brace, which raises `depth` to 1 at once, and returns when it
            // is back at 0, so the unsigned counter cannot wrap.
            ++depth;
        } else if (!inString && c == '}' && --depth == 0) {
            return std::string(part.substr(start, at - start + 1));
        }
    }
    // An object still open at the end of the part gives nothing, not a fragment.
    return std::nullopt;
}

GmailBatchParser::MessagesResult GmailBatchParser::parseMessages(const Platform::Foundation::Data& body,
                                                                 std::string_view contentType,
                                                                 const std::optional<std::string>& accountEmail) {
    MessagesResult result;
    for (const auto& part : subResponses(body, contentType)) {
        if (!part.status) {
            // Without a status, an index is all that can tie the failure to a request; a part
            // lacking both leaves no trace in the result.
            if (part.index) {
                result.failures[*part.index] = PartFailure::unreadable;
            }
            continue;
        }
        // Set before the index is looked at, so a rate-limited part without a usable Content-ID
        // still raises the flag.
        if (*part.status == 429) {
            result.rateLimited = true;
        }
        if (*part.status == 200 && part.json) {
            if (auto message =
                    GmailMessageModel::parse(Platform::Foundation::Data::fromString(*part.json), accountEmail)) {
                result.messages.push_back(std::move(*message));
                continue;
            }
        }
        // Reached also by a 200 whose JSON is absent or gives no message, which then counts as
        // `unreadable`. If two failed parts carry the same index, the later one overwrites the
        // earlier.
        if (part.index) {
            result.failures[*part.index] = *part.status == 404   ? PartFailure::gone
                                           : *part.status == 429 ? PartFailure::rateLimited
                                                                 : PartFailure::unreadable;
        }
    }
    return result;
}

GmailBatchParser::LabelIDsResult GmailBatchParser::parseLabelIDs(const Platform::Foundation::Data& body,
                                                                 std::string_view contentType) {
    using Platform::Foundation::JSONValue;
    LabelIDsResult result;
    for (const auto& part : subResponses(body, contentType)) {
        if (!part.status) {
            continue;
        }
        if (*part.status == 429) {
            result.rateLimited = true;
            continue;
        }
        if (*part.status != 200 || !part.json) {
            continue;
        }
        JSONValue document;
        try {
            document = Platform::Foundation::JSONReader::read(*part.json);
        } catch (const Platform::Core::Error&) {
            continue;
        }
        const auto* object = document.objectValue();
        const JSONValue* id = object ? object->find("id") : nullptr;
        // The map is keyed by message id, so a document that is not an object, or has no text id,
        // cannot be stored and is skipped.
        if (!id || !id->stringValue()) {
            continue;
        }
        std::vector<std::string> labels;
        if (const JSONValue* list = object->find("labelIds"); list && list->arrayValue()) {
            bool allText = true;
            for (const auto& element : *list->arrayValue()) {
                if (const auto* text = element.stringValue()) {
                    labels.push_back(*text);
                } else {
                    allText = false;
                }
            }
            // One element that is not text voids the whole list, so a partial set of labels is
            // never passed on as complete.
            if (!allText) {
                labels.clear();
            }
        }
        // Runs also with an empty list, when "labelIds" is absent or void, so the id is present
        // with no labels; failed parts leave no entry. A repeated id keeps its last list.
        result.labelIDs.insert_or_assign(*id->stringValue(), std::move(labels));
    }
    return result;
}

} // namespace MailboxGateway
