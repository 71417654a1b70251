#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

/// Converts between byte offsets of a UTF-8 text and offsets in its UTF-16 code units. Each ill-formed byte counts
/// as one unit (it reads as U+FFFD), a scalar beyond the Basic Multilingual Plane as two.
class MarkdownUTF16Index {
public:
    explicit MarkdownUTF16Index(std::string_view text);

    /// The UTF-16 length of `text`, without building an index.
    [[nodiscard]] static std::size_t length(std::string_view text);

    [[nodiscard]] std::size_t utf16Length() const noexcept { return byteOffsets_.size() - 1; }
    /// The byte offset where the unit at `utf16Offset` starts its scalar; the text's length past the end.
    [[nodiscard]] std::size_t byteOffset(std::size_t utf16Offset) const noexcept;
    /// The first unit of the scalar that starts at or after `byteOffset`.
    [[nodiscard]] std::size_t utf16Offset(std::size_t byteOffset) const noexcept;

private:
    /// By unit: the byte offset of its scalar; one more entry for the end.
    std::vector<std::uint32_t> byteOffsets_;
};

} // namespace RuvoDesignKit
