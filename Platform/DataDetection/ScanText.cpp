#include <Platform/DataDetection/ScanText.hpp>

#include <Platform/DataDetection/PatternMatcher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <limits>

namespace Platform::DataDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

constexpr std::uint32_t notAScalarStart = std::numeric_limits<std::uint32_t>::max();

/// True when `offset` lies between two well-formed scalars that both break as "Other": no rule of grapheme breaking
/// joins two of those (every rule that keeps scalars together has a mark, a joiner, a control, a prepended or a
/// Hangul scalar or a regional indicator on one side), so a cluster starts there whatever came before.
bool breaksBetweenOthers(std::string_view text, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    auto at = static_cast<std::int32_t>(offset);
    UChar32 before = 0;
    UChar32 after = 0;
    U8_PREV(bytes, 0, at, before);
    at = static_cast<std::int32_t>(offset);
    U8_NEXT(bytes, at, length, after);
    return before >= 0 && after >= 0 &&
           u_getIntPropertyValue(before, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER &&
           u_getIntPropertyValue(after, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
}

} // namespace

ScanText::ScanText(std::string_view text) : text_(text) {
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            ascii_ = false;
            break;
        }
    }
    const auto capacity = static_cast<std::int32_t>(text.size());
    char16_t* buffer = utf16_.getBuffer(capacity);
    std::int32_t length = 0;
    if (ascii_) {
        for (const char byte : text) {
            buffer[length++] = static_cast<char16_t>(byte);
        }
    } else {
        // Never more UTF-16 units than UTF-8 bytes.
        offsets_.reserve(text.size() + 1);
        for (std::size_t offset = 0; offset < text.size();) {
            const auto start = static_cast<std::uint32_t>(offset);
            const char32_t scalar = Unicode::detail::decodeScalar(text, offset);
            if (scalar >= 0x10000) {
                buffer[length++] = static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10));
                buffer[length++] = static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF));
                offsets_.push_back(start);
                offsets_.push_back(notAScalarStart);
            } else {
                buffer[length++] = static_cast<char16_t>(scalar);
                offsets_.push_back(start);
            }
        }
        offsets_.push_back(static_cast<std::uint32_t>(text.size()));
    }
    utf16_.releaseBuffer(length);
}

std::optional<TextRange> ScanText::place(std::int32_t start, std::int32_t end) const {
    if (start < 0 || end < start || end > utf16_.length()) {
        return std::nullopt;
    }
    TextRange range;
    if (ascii_) {
        range = {static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
    } else {
        const std::uint32_t lower = offsets_[static_cast<std::size_t>(start)];
        const std::uint32_t upper = offsets_[static_cast<std::size_t>(end)];
        if (lower == notAScalarStart || upper == notAScalarStart) {
            return std::nullopt;
        }
        range = {lower, upper};
    }
    if (!isBoundary(range.lowerBound) || !isBoundary(range.upperBound)) {
        return std::nullopt;
    }
    return range;
}

bool ScanText::isBoundary(std::size_t offset) const {
    if (offset == 0 || offset >= text_.size()) {
        return offset <= text_.size();
    }
    if (ascii_) {
        // Among ASCII only CR LF is one character of two scalars.
        return !(text_[offset - 1] == '\r' && text_[offset] == '\n');
    }
    if (boundaries_.empty()) {
        // Breaking the whole text costs far more than a look at both sides, which decides most offsets of a text
        // in letters; it is done only for an offset next to a mark, a control or the like.
        if (Prefilters::enabled.load(std::memory_order_relaxed) &&
            (static_cast<std::uint8_t>(text_[offset]) & 0xC0) != 0x80 && breaksBetweenOthers(text_, offset)) {
            return true;
        }
        findBoundaries();
    }
    return boundaries_[offset] != 0;
}

std::size_t ScanText::characterEnd(std::size_t offset) const {
    std::size_t end = offset + 1;
    while (end < text_.size() && !isBoundary(end)) {
        ++end;
    }
    return end;
}

std::size_t ScanText::characterStart(std::size_t offset) const {
    std::size_t start = offset - 1;
    while (start > 0 && !isBoundary(start)) {
        --start;
    }
    return start;
}

void ScanText::findBoundaries() const {
    // The Unicode layer's breaking over the UTF-8 bytes, so that every part of the system agrees on the characters
    // of ill-formed text too (a truncated sequence is one character there).
    boundaries_.assign(text_.size() + 1, 0);
    for (const auto cluster : Unicode::graphemes(text_)) {
        boundaries_[static_cast<std::size_t>(cluster.data() - text_.data())] = 1;
    }
    boundaries_[text_.size()] = 1;
}

} // namespace Platform::DataDetection
