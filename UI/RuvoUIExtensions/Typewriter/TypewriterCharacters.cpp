#include <RuvoUIExtensions/Typewriter/TypewriterCharacters.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoUIExtensions {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

/// A long text is broken this many bytes at a time: its characters' views all at once would take 16 bytes each.
constexpr std::size_t breakRun = 64 * 1024;

void append(TypewriterCharacters& characters, std::string_view text, std::size_t from) {
    characters.boundaries.pop_back();
    for (std::size_t run = breakRun; from < text.size();) {
        std::size_t end = std::min(text.size(), from + run);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
        const std::string_view piece = text.substr(from, end - from);
        const auto clusters = Unicode::graphemes(piece);
        // The last character of a piece before the text's end may go on past it, so it is broken again with what
        // follows; a piece that is one character is taken longer.
        const std::size_t taken = end == text.size() ? clusters.size() : clusters.size() - 1;
        if (taken == 0) {
            run *= 2;
            continue;
        }
        for (std::size_t i = 0; i < taken; ++i) {
            characters.boundaries.push_back(from + std::size_t(clusters[i].data() - piece.data()));
            characters.whitespace.push_back(Unicode::isWhitespaceOrNewline(Unicode::scalars(clusters[i]).front()));
        }
        from = taken == clusters.size() ? end : from + std::size_t(clusters[taken].data() - piece.data());
        run = breakRun;
    }
    characters.boundaries.push_back(text.size());
}

} // namespace

TypewriterCharacters TypewriterCharacters::of(std::string_view text) {
    TypewriterCharacters characters;
    append(characters, text, 0);
    return characters;
}

TypewriterCharacters TypewriterCharacters::grown(std::string_view text, std::string_view previous,
                                                 TypewriterCharacters characters) {
    if (characters.count() == 0 || !text.starts_with(previous) || characters.boundaries.back() != previous.size()) {
        return of(text);
    }
    // A boundary between two characters is one whatever follows, so breaking can resume at the last one's start.
    const std::size_t kept = characters.count() - 1;
    characters.boundaries.resize(kept + 1);
    characters.whitespace.resize(kept);
    append(characters, text, characters.boundaries.back());
    return characters;
}

} // namespace RuvoUIExtensions
