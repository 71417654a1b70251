/*
 * Walks bytes one UTF-8 sequence at a time through a single classifier that both public functions
 * share. One reports only the length found, the other copies good sequences and substitutes bad
 * ones. The classifier reads the byte at `i` unchecked, so `i` must be below the size.
 */
#include <RuvoHarnessGateway/Streaming/UTF8Text.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

namespace RuvoHarnessGateway::detail {
namespace {

/// The length of the well-formed sequence at `i`, or 0 with `consumed` set to the maximal ill-formed part.
std::size_t sequenceAt(const unsigned char* bytes, std::size_t size, std::size_t i, std::size_t& consumed) {
    const unsigned char lead = bytes[i];
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte's range depends on the lead: E0 80 would begin an overlong form,
        // and ED A0 a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Likewise F0 80 would be overlong, and F4 90 would pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        consumed = 1;
        return 0;
    }
    std::size_t k = 1;
    for (; k < length; ++k) {
        if (i + k >= size) {
            break;
        }
        const unsigned char next = bytes[i + k];
        const unsigned char min = k == 1 ? low : 0x80;
        const unsigned char max = k == 1 ? high : 0xBF;
        if (next < min || next > max) {
            break;
        }
    }
    if (k == length) {
        return length;
    }
    // `k` is at least 1, so a caller's loop always advances. The offending byte is not counted: E2
    // 82 41 consumes 2, and 41 is then read as a lead.
    consumed = k;
    return 0;
}

} // namespace

std::size_t wellFormedSequenceAt(std::string_view bytes, std::size_t i) {
    std::size_t consumed = 0;
    return sequenceAt(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), i, consumed);
}

std::string replacingInvalidUTF8(std::string_view text) {
    if (Platform::Foundation::isValidUTF8(text)) {
        return std::string(text);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::string result;
    result.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t consumed = 0;
        const std::size_t length = sequenceAt(bytes, text.size(), i, consumed);
        if (length > 0) {
            result.append(text.substr(i, length));
            i += length;
        } else {
            result += "\xEF\xBF\xBD";
            i += consumed;
        }
    }
    return result;
}

} // namespace RuvoHarnessGateway::detail
