#include <RuvoHarnessGateway/Anthropic/AnthropicTextDeltaScan.hpp>
#include <RuvoHarnessGateway/Streaming/UTF8Text.hpp>

#include <algorithm>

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

} // namespace

std::optional<ScannedTextDelta> scanTextDelta(std::string_view data, std::string& scratch) {
    if (!data.starts_with(head) || !data.ends_with(tail)) {
        return std::nullopt;
    }
    data.remove_prefix(head.size());
    data.remove_suffix(tail.size());

    // A JSON integer: no sign, no leading zero, no fraction or exponent.
    const std::size_t digits = std::min(data.find_first_not_of("0123456789"), data.size());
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
        const std::size_t length = byte < 0x80 ? 1 : wellFormedSequenceAt(data, i);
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
