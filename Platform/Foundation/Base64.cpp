#include <Platform/Foundation/Base64.hpp>

#include <array>

namespace Platform::Foundation {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> decodingTable = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}();

} // namespace

std::string base64Encoded(std::span<const std::uint8_t> bytes) {
    std::string text;
    appendBase64Encoded(text, bytes);
    return text;
}

void appendBase64Encoded(std::string& out, std::span<const std::uint8_t> bytes) {
    const std::size_t begin = out.size();
    out.resize(begin + (bytes.size() + 2) / 3 * 4);
    char* next = out.data() + begin;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        *next++ = alphabet[group >> 18 & 63];
        *next++ = alphabet[group >> 12 & 63];
        *next++ = alphabet[group >> 6 & 63];
        *next++ = alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const std::uint32_t group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        *next++ = alphabet[group >> 18 & 63];
        *next++ = alphabet[group >> 12 & 63];
        *next++ = rest == 2 ? alphabet[group >> 6 & 63] : '=';
        *next++ = '=';
    }
}

std::optional<std::vector<std::uint8_t>> base64Decoded(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const bool padded = last && k >= 4 - padding;
            const std::int8_t value = padded ? 0 : decodingTable[static_cast<unsigned char>(text[i + k])];
            if (value < 0) {
                return std::nullopt;
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (!last || padding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8 & 0xFF));
        }
        if (!last || padding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(group & 0xFF));
        }
    }
    return bytes;
}

} // namespace Platform::Foundation
