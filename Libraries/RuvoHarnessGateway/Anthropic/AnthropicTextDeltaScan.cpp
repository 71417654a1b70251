#include <RuvoHarnessGateway/Anthropic/AnthropicTextDeltaScan.hpp>
#include <RuvoHarnessGateway/Streaming/UTF8Text.hpp>

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace RuvoHarnessGateway::detail {
namespace {

constexpr std::string_view head = R"({"type":"content_block_delta","index":)";
constexpr std::string_view middle = R"(,"delta":{"type":"text_delta","text":")";
constexpr std::string_view tail = R"("}})";

/// The decoded character of the escape `\c`, or 0 for one this reader leaves to the full reader.
char unescaped(char c) {
    switch (c) {
    case '"':
    case '\\':
    case '/':
        return c;
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return 0;
    }
}

/// How many bytes from the start are ASCII that a JSON string holds as they are (no control character, quote or
/// backslash), counted 16 at a time where the machine allows. At least 16 readable bytes lie before `text` (the
/// event's head), so a short rest is read as the 16 bytes that end with it.
std::size_t plainASCIIPrefix(std::string_view text) {
    std::size_t length = 0;
#if defined(__SSE2__)
    const auto specialBytes = [](const char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); // NOLINT
        // Signed, so bytes from 0x80 up count as below the space too.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
            _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
        return static_cast<unsigned>(_mm_movemask_epi8(special));
    };
    while (text.size() - length >= 16) {
        if (const unsigned mask = specialBytes(text.data() + length); mask != 0) {
            return length + static_cast<std::size_t>(std::countr_zero(mask));
        }
        length += 16;
    }
    if (length < text.size()) {
        const std::size_t rest = text.size() - length;
        const unsigned mask = specialBytes(text.data() + text.size() - 16) >> (16 - rest);
        return mask != 0 ? length + static_cast<std::size_t>(std::countr_zero(mask)) : text.size();
    }
    return length;
#else
    while (length < text.size()) {
        const auto byte = static_cast<unsigned char>(text[length]);
        if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') {
            break;
        }
        ++length;
    }
    return length;
#endif
}

static_assert(head.size() >= 16, "the text scan reads up to 16 bytes back into the head");

} // namespace

std::optional<ScannedTextDelta> scanTextDelta(std::string_view data, std::string& scratch) {
    if (!data.starts_with(head) || !data.ends_with(tail)) {
        return std::nullopt;
    }
    data.remove_prefix(head.size());
    data.remove_suffix(tail.size());

    // A JSON integer: no sign, no leading zero, no fraction or exponent.
    std::size_t digits = 0;
    while (digits < data.size() && data[digits] >= '0' && data[digits] <= '9') {
        ++digits;
    }
    if (digits == 0 || digits > 18 || (data[0] == '0' && digits > 1)) {
        return std::nullopt;
    }
    std::int64_t index = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        index = index * 10 + (data[i] - '0');
    }
    data.remove_prefix(digits);
    if (!data.starts_with(middle)) {
        return std::nullopt;
    }
    data.remove_prefix(middle.size());

    // `data` is now the string's contents, which must hold no unescaped quote (the tail took the closing one).
    // Each character is checked as it is met: the data is mostly ASCII, with a few short sequences. The text is
    // copied only from its first escape on.
    bool escaped = false;
    for (std::size_t i = 0; i < data.size();) {
        if (const std::size_t plain = plainASCIIPrefix(data.substr(i)); plain > 0) {
            if (escaped) {
                scratch.append(data.substr(i, plain));
            }
            i += plain;
            continue;
        }
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte == '"' || byte < 0x20) {
            return std::nullopt;
        }
        if (byte == '\\') {
            const char decoded = i + 1 < data.size() ? unescaped(data[i + 1]) : 0;
            if (decoded == 0) {
                return std::nullopt;
            }
            if (!escaped) {
                scratch.assign(data.substr(0, i));
                escaped = true;
            }
            scratch.push_back(decoded);
            i += 2;
            continue;
        }
        // A two-byte character (most accented letters) is told well-formed here: C2 to DF, then a continuation.
        const bool twoBytes = byte >= 0xC2 && byte <= 0xDF && i + 1 < data.size() &&
                              (static_cast<unsigned char>(data[i + 1]) & 0xC0) == 0x80;
        const std::size_t length = byte < 0x80 ? 1 : twoBytes ? 2 : wellFormedSequenceAt(data, i);
        if (length == 0) {
            return std::nullopt;
        }
        if (escaped) {
            scratch.append(data.substr(i, length));
        }
        i += length;
    }
    const std::string_view text = escaped ? std::string_view(scratch) : data;
    return ScannedTextDelta{index, text};
}

} // namespace RuvoHarnessGateway::detail
