#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace RuvoUIExtensions {

/// The characters (grapheme clusters) of a text as the typewriter counts them.
struct TypewriterCharacters {
    /// Where each character starts, then the text's end: one more entry than there are characters.
    std::vector<std::size_t> boundaries{0};
    /// Whether each character is whitespace (White_Space of its first scalar).
    std::vector<bool> whitespace;

    [[nodiscard]] std::size_t count() const { return boundaries.size() - 1; }

    /// The characters of `text`.
    [[nodiscard]] static TypewriterCharacters of(std::string_view text);
    /// The characters of `text`, which begins with `previous`, whose characters are given: those before the last
    /// one of `previous` stay, and breaking starts over at it, since what follows may extend it. A snapshot that
    /// has grown costs what it added, not its whole length: `characters` are kept in place and grown.
    [[nodiscard]] static TypewriterCharacters grown(std::string_view text, std::string_view previous,
                                                    TypewriterCharacters characters);

    friend bool operator==(const TypewriterCharacters&, const TypewriterCharacters&) = default;
};

} // namespace RuvoUIExtensions
