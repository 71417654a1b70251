#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace CapabilityFront {

namespace {

constexpr std::string_view escapedCharacters = "\\`*_{}[]()<>#+-.!|~";

bool isEscaped(char c) {
    return escapedCharacters.find(c) != std::string_view::npos;
}

bool isLineBreak(char32_t scalar) {
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

} // namespace

std::string markdownEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // In ASCII every character is one byte, except CR LF, which is one character.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c >= 0x0A && c <= 0x0D) {
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                }
                out.push_back(' ');
            } else {
                if (isEscaped(c)) {
                    out.push_back('\\');
                }
                out.push_back(c);
            }
        }
        return out;
    }
    for (const std::string_view character : Platform::Foundation::Unicode::graphemes(text)) {
        std::size_t offset = 0;
        if (isLineBreak(Platform::Foundation::Unicode::detail::decodeScalar(character, offset))) {
            out.push_back(' ');
            continue;
        }
        if (character.size() == 1 && isEscaped(character[0])) {
            out.push_back('\\');
        }
        out.append(character);
    }
    return out;
}

} // namespace CapabilityFront
