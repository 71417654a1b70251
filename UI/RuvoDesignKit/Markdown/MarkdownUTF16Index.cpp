#include <RuvoDesignKit/Markdown/MarkdownUTF16Index.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoDesignKit {

MarkdownUTF16Index::MarkdownUTF16Index(std::string_view text) {
    byteOffsets_.reserve(text.size() + 1);
    std::size_t offset = 0;
    while (offset < text.size()) {
        const auto start = static_cast<std::uint32_t>(offset);
        const char32_t scalar = Platform::Foundation::Unicode::detail::decodeScalar(text, offset);
        byteOffsets_.push_back(start);
        if (scalar > 0xFFFF) {
            byteOffsets_.push_back(start);
        }
    }
    byteOffsets_.push_back(static_cast<std::uint32_t>(text.size()));
}

std::size_t MarkdownUTF16Index::length(std::string_view text) {
    std::size_t units = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        units += Platform::Foundation::Unicode::detail::decodeScalar(text, offset) > 0xFFFF ? 2 : 1;
    }
    return units;
}

std::size_t MarkdownUTF16Index::byteOffset(std::size_t utf16Offset) const noexcept {
    return byteOffsets_[std::min(utf16Offset, byteOffsets_.size() - 1)];
}

std::size_t MarkdownUTF16Index::utf16Offset(std::size_t byteOffset) const noexcept {
    const auto found = std::lower_bound(byteOffsets_.begin(), byteOffsets_.end(), byteOffset);
    return static_cast<std::size_t>(found - byteOffsets_.begin());
}

} // namespace RuvoDesignKit
