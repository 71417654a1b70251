/*
 * Answers character questions about UTF-8 text while decoding as little as possible. The searches
 * let a byte scan find a candidate and then ask `isLoneByte` or `isLoneScalar` whether it is a
 * whole character, moving on when it is not. The white-space tests share `forEachCharacterStart`,
 * which judges each character by its first scalar. Both routes rest on `joins` or the same break
 * classes, and nothing is kept between calls.
 */
#include <RuvoDesignKit/Markdown/MarkdownCharacters.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <unicode/uchar.h>

#include <cstring>

namespace RuvoDesignKit::MarkdownCharacters {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

// The cast matters where `char` is signed: bytes from 0x80 up would be negative there and pass the
// comparison as ASCII.
bool isASCII(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

int32_t breakClass(char32_t scalar) {
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

bool isControlClass(int32_t gcb) {
    return gcb == U_GCB_CR || gcb == U_GCB_LF || gcb == U_GCB_CONTROL;
}

/// Whether a scalar of class `next` stays in the cluster of the scalar of class `previous` before it, for the rules
/// that matter here: marks and joiners extend anything but a control, and a prepended scalar takes anything but a
/// control. Letters joining letters (emoji sequences, flags, syllables) never change which scalar starts a cluster
/// holding white space or punctuation, so they are left out.
bool joins(int32_t previous, int32_t next) {
    // Must come before the mark test: a combining mark right after a line feed starts a character
    // of its own instead of hiding the line feed.
    if (isControlClass(previous) || isControlClass(next)) {
        return false;
    }
    return next == U_GCB_EXTEND || next == U_GCB_ZWJ || next == U_GCB_SPACING_MARK || previous == U_GCB_PREPEND;
}

bool isWhiteSpace(char32_t scalar) {
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_WHITE_SPACE);
}

// The range from tab to carriage return is bytes 9 to 13, so it also takes line feed, vertical tab
// and form feed.
bool isASCIIWhiteSpace(char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

/// Walks the characters of `text`, calling `visit(offset, firstScalar)` at the start of each until it returns false;
/// answers the offset where the walk stopped (the text's size when it ran to the end).
template <typename Visitor> std::size_t forEachCharacterStart(std::string_view text, Visitor visit) {
    // Starting as if after a control keeps the first scalar from joining anything, so a text that
    // opens with a mark still has a first character.
    int32_t previous = U_GCB_CONTROL;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = offset;
        if (isASCII(text[offset])) {
            ++offset;
            const char byte = text[start];
            const int32_t gcb = byte == '\r'                    ? U_GCB_CR
                                : byte == '\n'                  ? U_GCB_LF
                                : (byte < 0x20 || byte == 0x7F) ? U_GCB_CONTROL
                                                                : U_GCB_OTHER;
            // An ASCII byte is never a mark, so only a prepended scalar before it can absorb it.
            // The line feed of a CR LF pair is visited separately here, which cannot change a
            // white-space answer because both halves are white space.
            const bool joined = previous == U_GCB_PREPEND && !isControlClass(gcb);
            previous = gcb;
            if (!joined && !visit(start, static_cast<char32_t>(byte))) {
                return start;
            }
            continue;
        }
        // Decoding moves `offset` past the scalar, which is what advances the loop on this path.
        const char32_t scalar = Unicode::detail::decodeScalar(text, offset);
        const int32_t gcb = breakClass(scalar);
        const bool joined = start > 0 && joins(previous, gcb);
        previous = gcb;
        if (!joined && !visit(start, scalar)) {
            return start;
        }
    }
    return text.size();
}

} // namespace

bool isLoneByte(std::string_view text, std::size_t offset) {
    if (offset >= text.size() || !isASCII(text[offset])) {
        return false;
    }
    const char byte = text[offset];
    // Marks and prepended scalars never attach to a control, so for one only the CR LF pairing can
    // matter and the decoding below is skipped.
    const bool control = byte < 0x20 || byte == 0x7F;
    if (offset + 1 < text.size()) {
        const char next = text[offset + 1];
        if (isASCII(next)) {
            if (byte == '\r' && next == '\n') {
                return false;
            }
        } else if (!control) {
            std::size_t cursor = offset + 1;
            const int32_t gcb = breakClass(Unicode::detail::decodeScalar(text, cursor));
            if (gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ || gcb == U_GCB_SPACING_MARK) {
                return false;
            }
        }
    }
    // The same checks looking back. In "\r\n" the carriage return is refused by the forward test
    // and the line feed by this one, so neither half counts as a character.
    if (offset > 0) {
        const char previous = text[offset - 1];
        if (isASCII(previous)) {
            return !(previous == '\r' && byte == '\n');
        }
        if (!control) {
            std::size_t cursor = Unicode::detail::previousScalarStart(text, offset);
            if (breakClass(Unicode::detail::decodeScalar(text, cursor)) == U_GCB_PREPEND) {
                return false;
            }
        }
    }
    return true;
}

bool isLoneScalar(std::string_view text, std::size_t offset, std::size_t length) {
    // Single bytes need the CR LF rule, which `joins` does not hold: it would report both halves
    // as separate characters.
    if (length == 1) {
        return isLoneByte(text, offset);
    }
    if (offset + length > text.size()) {
        return false;
    }
    std::size_t cursor = offset;
    const int32_t own = breakClass(Unicode::detail::decodeScalar(text, cursor));
    // The decode above left `cursor` just past this scalar, so it now points at the following one,
    // if there is one.
    if (cursor < text.size()) {
        const int32_t next = breakClass(Unicode::detail::decodeScalar(text, cursor));
        if (joins(own, next)) {
            return false;
        }
    }
    if (offset > 0) {
        cursor = Unicode::detail::previousScalarStart(text, offset);
        if (joins(breakClass(Unicode::detail::decodeScalar(text, cursor)), own)) {
            return false;
        }
    }
    return true;
}

std::size_t findScalar(std::string_view text, std::string_view scalar, std::size_t from) {
    while (from < text.size()) {
        const std::size_t offset = text.find(scalar, from);
        if (offset == std::string_view::npos || isLoneScalar(text, offset, scalar.size())) {
            return offset;
        }
        // Steps over the whole refused scalar, so the next search starts on a scalar boundary.
        from = offset + scalar.size();
    }
    return std::string_view::npos;
}

std::size_t skipBlanks(std::string_view text, std::size_t offset) {
    while (offset < text.size() && isBlank(text, offset)) {
        // One byte is one character here, because `isBlank` accepts only an ASCII byte standing
        // alone. A space that carries a combining mark therefore ends the skip.
        ++offset;
    }
    return offset;
}

bool isBlankOnly(std::string_view text) {
    return skipBlanks(text) == text.size();
}

// `c` has to be ASCII, since `isLoneByte` refuses other bytes. In a backtick, U+0301 and a second
// backtick (bytes 0, 1 to 2, and 3), the hit at 0 is refused because of the mark and the answer is
// 3.
std::size_t find(std::string_view text, char c, std::size_t from) {
    while (from < text.size()) {
        const void* hit = std::memchr(text.data() + from, c, text.size() - from);
        if (hit == nullptr) {
            return std::string_view::npos;
        }
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        if (isLoneByte(text, offset)) {
            return offset;
        }
        from = offset + 1;
    }
    return std::string_view::npos;
}

std::size_t findLast(std::string_view text, char c, std::size_t end) {
    end = std::min(end, text.size());
    while (end > 0) {
        // `rfind` takes the last allowed start, inclusive, while `end` is exclusive. The loop
        // condition keeps the subtraction from wrapping at zero.
        const std::size_t offset = text.rfind(c, end - 1);
        if (offset == std::string_view::npos) {
            return offset;
        }
        if (isLoneByte(text, offset)) {
            return offset;
        }
        end = offset;
    }
    return std::string_view::npos;
}

std::size_t findPair(std::string_view text, std::string_view pair, std::size_t from) {
    while (from < text.size()) {
        const std::size_t offset = text.find(pair, from);
        if (offset == std::string_view::npos) {
            return offset;
        }
        if (isLoneByte(text, offset) && isLoneByte(text, offset + 1)) {
            return offset;
        }
        // Advances one byte, not two, because the second byte of a refused pair may begin a good
        // one: with a prepended scalar before "***", the first star is refused and the pair
        // starting at the second star is the answer.
        from = offset + 1;
    }
    return std::string_view::npos;
}

std::size_t lineEnd(std::string_view text, std::size_t lineStart) {
    std::size_t from = lineStart;
    while (from < text.size()) {
        const void* hit = std::memchr(text.data() + from, '\n', text.size() - from);
        if (hit == nullptr) {
            break;
        }
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        // In "a\r\nb\nc" the line feed at 2 is passed over, so the line starting at 0 ends at 4.
        if (offset == 0 || text[offset - 1] != '\r') {
            return offset;
        }
        from = offset + 1;
    }
    return text.size();
}

bool hasNonWhitespace(std::string_view text) {
    for (char byte : text) {
        // Up to here every byte was ASCII white space. The first non-ASCII byte needs real
        // decoding, so the walk takes over from the start of the text; stopping short of the end
        // means it met a character that is not white space.
        if (!isASCII(byte)) {
            return forEachCharacterStart(text, [](std::size_t, char32_t first) { return isWhiteSpace(first); }) <
                   text.size();
        }
        // No non-ASCII byte came before, so nothing can have absorbed this byte and it surely
        // starts a character.
        if (!isASCIIWhiteSpace(byte)) {
            return true;
        }
    }
    return false;
}

bool hasWhitespace(std::string_view text) {
    // The visitor is inverted: the walk stops at the first white-space character, so an early stop
    // means one was found.
    return forEachCharacterStart(text, [](std::size_t, char32_t first) { return !isWhiteSpace(first); }) < text.size();
}

std::size_t skipWhitespace(std::string_view text) {
    return forEachCharacterStart(text, [](std::size_t, char32_t first) { return isWhiteSpace(first); });
}

bool isLetterOrNumberBefore(std::string_view text, std::size_t end) {
    if (end == 0 || end > text.size()) {
        return false;
    }
    std::size_t start = Unicode::detail::previousScalarStart(text, end);
    // The byte before must be ASCII too; otherwise it could end a prepended scalar that owns this
    // character, and that scalar would have to be judged instead.
    if (isASCII(text[start]) && (start == 0 || isASCII(text[start - 1]))) {
        const char byte = text[start];
        return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    }
    // Back to the scalar that starts this character.
    while (start > 0) {
        // For "e" followed by U+0301 with `end` 3, `start` is first 1, the mark; it joins the "e"
        // at 0, so the letter is tested and the answer is true.
        const std::size_t previousStart = Unicode::detail::previousScalarStart(text, start);
        std::size_t cursor = previousStart;
        const int32_t previous = breakClass(Unicode::detail::decodeScalar(text, cursor));
        cursor = start;
        const int32_t current = breakClass(Unicode::detail::decodeScalar(text, cursor));
        if (!joins(previous, current)) {
            break;
        }
        start = previousStart;
    }
    std::size_t cursor = start;
    const auto first = static_cast<UChar32>(Unicode::detail::decodeScalar(text, cursor));
    // Numbers go by numeric type rather than decimal digits, so characters such as "½" and "²"
    // count as well.
    return (U_GET_GC_MASK(first) & U_GC_L_MASK) != 0 || u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::size_t count(std::string_view text) {
    // Counting needs the full cluster rules: by `joins` alone, a flag made of two regional
    // indicators would count as two.
    return Unicode::graphemeCount(text);
}

} // namespace RuvoDesignKit::MarkdownCharacters
