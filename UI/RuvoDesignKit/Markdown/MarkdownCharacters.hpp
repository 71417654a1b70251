#pragma once

#include <cstddef>
#include <string_view>

// Character tests for the markdown text passes. Markdown text is handled as extended grapheme clusters, but the
// passes only ever look for ASCII punctuation, so they walk bytes and ask these tests whether an ASCII byte stands
// alone as a character: a backtick followed by U+0301, or a "[" after a prepended mark, is not punctuation. Only
// around non-ASCII bytes does a test decode a scalar and read its grapheme-break class.
namespace RuvoDesignKit::MarkdownCharacters {

/// True when the ASCII byte at `offset` is a character of its own: no mark or joiner follows it and no prepended
/// scalar precedes it. Offsets at or past the end are never characters.
[[nodiscard]] bool isLoneByte(std::string_view text, std::size_t offset);

/// True when the scalar of `length` bytes at `offset` is a character of its own (no mark or joiner follows it, no
/// prepended scalar precedes it).
[[nodiscard]] bool isLoneScalar(std::string_view text, std::size_t offset, std::size_t length);

/// The first offset at or after `from` where the scalar written by the UTF-8 `scalar` stands alone as a character,
/// or npos.
[[nodiscard]] std::size_t findScalar(std::string_view text, std::string_view scalar, std::size_t from = 0);

/// True when the character at `offset` is exactly the ASCII `c`.
[[nodiscard]] inline bool isCharacter(std::string_view text, std::size_t offset, char c) {
    return offset < text.size() && text[offset] == c && isLoneByte(text, offset);
}

/// True when the character at `offset` is a space or a tab.
[[nodiscard]] inline bool isBlank(std::string_view text, std::size_t offset) {
    return isCharacter(text, offset, ' ') || isCharacter(text, offset, '\t');
}

/// The offset past the leading spaces and tabs of `text` from `offset`.
[[nodiscard]] std::size_t skipBlanks(std::string_view text, std::size_t offset = 0);

/// True when `text` holds only spaces and tabs (or nothing).
[[nodiscard]] bool isBlankOnly(std::string_view text);

/// The first offset at or after `from` where the character `c` stands, or npos.
[[nodiscard]] std::size_t find(std::string_view text, char c, std::size_t from = 0);

/// The last offset before `end` where the character `c` stands, or npos.
[[nodiscard]] std::size_t findLast(std::string_view text, char c, std::size_t end);

/// The first offset at or after `from` where the two-character text `pair` stands, or npos.
[[nodiscard]] std::size_t findPair(std::string_view text, std::string_view pair, std::size_t from = 0);

/// True when `text` holds the character `c`.
[[nodiscard]] inline bool contains(std::string_view text, char c) {
    return find(text, c) != std::string_view::npos;
}

/// The end of the line that starts at `lineStart`: the offset of the next line feed (a line feed right after a
/// carriage return joins it into one character and does not end the line), or the end of the text.
[[nodiscard]] std::size_t lineEnd(std::string_view text, std::size_t lineStart);

/// True when some character of `text` is not white space (its first scalar lacks the White_Space property).
[[nodiscard]] bool hasNonWhitespace(std::string_view text);

/// True when some character of `text` is white space, line breaks included.
[[nodiscard]] bool hasWhitespace(std::string_view text);

/// The offset past the leading white-space characters (line breaks included).
[[nodiscard]] std::size_t skipWhitespace(std::string_view text);

/// True when the character ending at `end` is a letter or a number (by its first scalar).
[[nodiscard]] bool isLetterOrNumberBefore(std::string_view text, std::size_t end);

/// The number of characters in `text`.
[[nodiscard]] std::size_t count(std::string_view text);

} // namespace RuvoDesignKit::MarkdownCharacters
