#pragma once

#include <cstddef>
#include <functional>

namespace RuvoDesignKit {

/// A range of a laid-out text in UTF-16 code units, the unit of selections, fades and copy ranges.
struct MarkdownTextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    [[nodiscard]] constexpr std::size_t end() const noexcept { return location + length; }
    [[nodiscard]] constexpr bool empty() const noexcept { return length == 0; }

    friend constexpr bool operator==(MarkdownTextRange, MarkdownTextRange) = default;
};

} // namespace RuvoDesignKit
