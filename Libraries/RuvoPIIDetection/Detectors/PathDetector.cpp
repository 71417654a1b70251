/*
 * Finds absolute and "~/" paths, including those with spaces in them. The pattern in starts_ gives
 * a start and a first end at white space; pathEnd then trims closing punctuation and may carry the
 * path over following words. Offsets move by whole characters, so a range does not split a letter
 * from its mark.
 */
#include <RuvoPIIDetection/Detectors/PathDetector.hpp>

#include <RuvoPIIDetection/Detectors/KnownFileExtensions.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <string>

namespace RuvoPIIDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

bool isTrailingPunctuation(char32_t scalar) {
    static constexpr std::u32string_view set = U".,;:!?)]}\"'\u00BB\u201D\u2019";
    return set.find(scalar) != std::u32string_view::npos;
}

/// The end of `range` after dropping the characters at its end made only of trailing punctuation.
std::size_t trimmedEnd(const ScanText& text, std::size_t start, std::size_t end) {
    // Works backwards one character at a time: "/tmp/a.txt)," loses the comma, then the bracket. A
    // character goes only if all its scalars are in the set, and "/" and "~" are not, so a path
    // never shrinks to nothing.
    while (end > start) {
        const std::size_t characterStart = text.characterStart(end);
        const std::string_view character = text.utf8().substr(characterStart, end - characterStart);
        std::size_t offset = 0;
        bool punctuation = true;
        while (offset < character.size() && punctuation) {
            punctuation = isTrailingPunctuation(Unicode::detail::decodeScalar(character, offset));
        }
        if (!punctuation) {
            break;
        }
        end = characterStart;
    }
    return end;
}

/// True when the character at `offset` is exactly the ASCII `c`.
bool isCharacter(const ScanText& text, std::size_t offset, char c) {
    return offset < text.utf8().size() && text.utf8()[offset] == c && text.isBoundary(offset) &&
           text.isBoundary(offset + 1);
}

/// The last "." of [start, end), not its first character, followed by a known extension.
bool endsInKnownExtension(const ScanText& text, std::size_t start, std::size_t end) {
    // Only the last dot counts, so "archive.tar.gz" is judged by "gz". A dot that opens the range
    // does not count, so the word ".pdf" alone is no file name.
    for (std::size_t dot = end; dot > start;) {
        --dot;
        if (isCharacter(text, dot, '.')) {
            return dot != start && KnownFileExtensions::contains(text.utf8().substr(dot + 1, end - dot - 1));
        }
    }
    return false;
}

/// The start of the next character from `offset` whose first scalar is white space, or the end of the text.
std::size_t nextWhitespace(const ScanText& text, std::size_t offset) {
    const std::string_view utf8 = text.utf8();
    while (offset < utf8.size()) {
        std::size_t cursor = offset;
        if (Unicode::isWhitespaceOrNewline(Unicode::detail::decodeScalar(utf8, cursor))) {
            return offset;
        }
        offset = text.characterEnd(offset);
    }
    return utf8.size();
}

std::size_t pathEnd(const ScanText& text, std::size_t start, std::size_t end) {
    std::size_t pathEnd = trimmedEnd(text, start, end);
    // A known extension settles the end, and the words after it are left alone.
    if (endsInKnownExtension(text, start, pathEnd)) {
        return pathEnd;
    }
    const std::string_view utf8 = text.utf8();
    // Up to three plain words in a row may be passed over; the fourth has to hold a slash or end
    // in a known extension. In "/docs/My Big Red Plan.pdf" the budget falls to 2 before "Plan.pdf"
    // ends the path.
    int budget = 4;
    std::size_t cursor = pathEnd;
    // If trimming removed something, the cursor stands on punctuation and the loop does not start:
    // "/tmp/a, see b.pdf" ends at "a".
    while (isCharacter(text, cursor, ' ')) {
        const std::size_t wordStart = cursor + 1;
        const std::size_t wordEnd = nextWhitespace(text, wordStart);
        if (wordEnd == wordStart) {
            break;
        }
        const std::size_t trimmed = trimmedEnd(text, wordStart, wordEnd);
        const std::string_view word = utf8.substr(wordStart, trimmed - wordStart);
        // This word begins a path of its own, which the pattern matches separately.
        if (isCharacter(text, wordStart, '/') ||
            (isCharacter(text, wordStart, '~') && word.size() > 1 && isCharacter(text, wordStart + 1, '/'))) {
            break;
        }
        if (endsInKnownExtension(text, wordStart, trimmed)) {
            pathEnd = trimmed;
            break;
        }
        // A slash shows that the words before it belonged to the path, as in "/Library/Application
        // Support/Data", so the end moves up and the budget starts afresh.
        if (word.find('/') != std::string_view::npos) {
            pathEnd = trimmed;
            budget = 4;
        } else if (budget > 1) {
            --budget;
        } else {
            break;
        }
        // pathEnd stays where it was for a plain word, so words that nothing later confirms are
        // left out of the result.
        cursor = wordEnd;
    }
    return pathEnd;
}

} // namespace

PathDetector::PathDetector() : starts_({R"((?<![\w/~.:])(?:~/|/)[^\s]+)"}, PatternMatcher::Options::none) {}

std::vector<PIIMatch> PathDetector::detect(std::string_view text) const {
    std::vector<PIIMatch> hits;
    if (text.empty()) {
        return hits;
    }
    const ScanText scanned(text);
    for (auto& candidate : starts_.scan(scanned, PIIType::path, name())) {
        const TextRange range{candidate.range.lowerBound,
                              pathEnd(scanned, candidate.range.lowerBound, candidate.range.upperBound)};
        // The text is cut again from the new range, because the candidate's own text stops at the
        // first white space.
        hits.push_back({PIIType::path, range, std::string(scanned.slice(range)), std::move(candidate.detectorName)});
    }
    return hits;
}

} // namespace RuvoPIIDetection
