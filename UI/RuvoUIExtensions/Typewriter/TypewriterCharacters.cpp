#include <RuvoUIExtensions/Typewriter/TypewriterCharacters.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoUIExtensions {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

void append(TypewriterCharacters& characters, std::string_view text, std::size_t from) {
    characters.boundaries.pop_back();
    const std::string_view tail = text.substr(from);
    for (std::string_view grapheme : Unicode::graphemes(tail)) {
        characters.boundaries.push_back(from + std::size_t(grapheme.data() - tail.data()));
        characters.whitespace.push_back(Unicode::isWhitespaceOrNewline(Unicode::scalars(grapheme).front()));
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
