#pragma once

#include <Platform/DataDetection/TextRange.hpp>

#include <unicode/unistr.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Platform::DataDetection {

/// One text prepared for one scan: its UTF-16 form for ICU's matchers, the UTF-8 offset of every UTF-16 index, and
/// its grapheme-cluster boundaries, found by the Unicode layer's break iterator when a first bound needs checking
/// (ASCII needs none). Ill-formed UTF-8 reads one U+FFFD per bad byte for matching. Made and used on one thread.
class ScanText {
public:
    explicit ScanText(std::string_view text);

    ScanText(const ScanText&) = delete;
    ScanText& operator=(const ScanText&) = delete;

    [[nodiscard]] std::string_view utf8() const { return text_; }
    [[nodiscard]] const icu::UnicodeString& utf16() const { return utf16_; }

    /// The UTF-8 range of the UTF-16 range [start, end); absent when a bound falls inside a character.
    [[nodiscard]] std::optional<TextRange> place(std::int32_t start, std::int32_t end) const;

    /// True when a grapheme cluster starts or ends at the UTF-8 `offset` (the end of the text included).
    [[nodiscard]] bool isBoundary(std::size_t offset) const;
    /// The end of the character that starts at `offset` (which must be a boundary before the end).
    [[nodiscard]] std::size_t characterEnd(std::size_t offset) const;
    /// The start of the character that ends at `offset` (which must be a boundary after the start).
    [[nodiscard]] std::size_t characterStart(std::size_t offset) const;

    /// The text of `range`.
    [[nodiscard]] std::string_view slice(TextRange range) const {
        return text_.substr(range.lowerBound, range.length());
    }

private:
    void findBoundaries() const;

    std::string_view text_;
    bool ascii_ = true;
    icu::UnicodeString utf16_;
    /// UTF-8 offset of each UTF-16 index and of the end; `notAScalarStart` for the second half of a surrogate pair.
    std::vector<std::uint32_t> offsets_;
    /// One flag per UTF-8 offset and the end, filled on first use.
    mutable std::vector<std::uint8_t> boundaries_;
};

} // namespace Platform::DataDetection
