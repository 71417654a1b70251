#pragma once

#include <Platform/DataDetection/ScanText.hpp>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::DataDetection {

/// Where a match of one pattern may start, asked of the UTF-16 text at a code point's offset: false only where the
/// pattern cannot match from there. A leading `\b` or look-behind keeps ICU from skipping ahead to a likely start,
/// so without this it runs its matcher at every offset; with it, only where this says yes.
using StartFilter = bool (*)(std::u16string_view units, std::size_t position);

/// The units a start filter can say yes at: the listed ASCII characters, and every unit outside ASCII from
/// `outsideASCIIFrom` on unless `outsideASCII` is false; with `startsWord`, none right after an ASCII word character.
/// The scan passes over the others without asking the filter, which would say no there.
struct FirstUnits {
    std::string_view ascii;
    bool outsideASCII = true;
    char16_t outsideASCIIFrom = 0x80;
    bool startsWord = false;
};

/// The first unit outside ASCII that may begin a `\d`: no decimal digit lies between ASCII and U+0660.
inline constexpr char16_t firstDigitOutsideASCII = 0x0660;

/// What a hand-written matcher says of the engine's match from one offset: there is none, there is one up to `end`,
/// or it cannot tell (a unit outside ASCII next to the candidate), and the engine is asked.
struct ExactAnswer {
    enum class Kind { none, match, ask };
    Kind kind = Kind::ask;
    std::size_t end = 0;
};

/// Gives exactly the engine's `lookingAt` from `position` over the whole text, or `ask`. Called only where the start
/// filter said yes.
using ExactMatcher = ExactAnswer (*)(std::u16string_view units, std::size_t position);

/// A pattern's source and, optionally, its start filter, the units that filter can pass, and a hand-written matcher
/// for the patterns whose every match is ASCII.
struct PatternSource {
    std::string pattern;
    StartFilter start = nullptr;
    std::optional<FirstUnits> first = std::nullopt;
    ExactMatcher exact = nullptr;
};

/// One compiled ICU regular expression and its source. The compiled pattern is immutable and shared; every scan
/// makes its own matcher, so one pattern serves several threads at once.
struct CompiledPattern {
    std::shared_ptr<const icu::RegexPattern> regex;
    std::string pattern;
    StartFilter start = nullptr;
    /// The ASCII units the filter can pass, as bits, and whether it can pass any other; all when not given.
    std::uint64_t firstASCII[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
    bool firstOutsideASCII = true;
    char16_t firstOutsideASCIIFrom = 0x80;
    bool startsWord = false;
    ExactMatcher exact = nullptr;

    /// False where the start filter surely says no.
    [[nodiscard]] bool mayStartWith(char16_t unit) const {
        return unit < 0x80 ? ((firstASCII[unit >> 6] >> (unit & 63)) & 1) != 0
                           : firstOutsideASCII && unit >= firstOutsideASCIIFrom;
    }
};

/// Whether start filters and the detectors' other prefilters are used (the default). Turned off only to check that
/// they change no answer.
namespace Prefilters {
inline std::atomic<bool> enabled{true};
} // namespace Prefilters

/// Building blocks of start filters, over UTF-16 units. Each leans to yes where a unit alone cannot tell (half of a
/// surrogate pair, a word character outside ASCII before a `\b`).
namespace StartTests {
/// `[0-9A-Za-z_]`, as bits: the scan asks at nearly every unit.
constexpr bool isASCIIWord(char16_t unit) {
    constexpr std::uint64_t bits[2] = {0x03FF'0000'0000'0000, 0x07FF'FFFE'87FF'FFFE};
    return unit < 0x80 && ((bits[unit >> 6] >> (unit & 63)) & 1) != 0;
}
/// A unit that may begin a `\d` (`\p{Nd}`).
inline bool isDigitLike(char16_t unit) {
    if (unit < 0x80) {
        return unit >= u'0' && unit <= u'9';
    }
    if (unit < firstDigitOutsideASCII) {
        return false;
    }
    return U16_IS_SURROGATE(unit) || u_charType(unit) == U_DECIMAL_DIGIT_NUMBER;
}
/// `[0-9a-fA-F]`, also without case: no character outside ASCII folds to one of them.
constexpr bool isHex(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}
/// `count` units from `position` that may each begin a `\d`.
inline bool startsDigits(std::u16string_view units, std::size_t position, std::size_t count) {
    if (position + count > units.size()) {
        return false;
    }
    for (std::size_t index = position; index < position + count; ++index) {
        if (!isDigitLike(units[index])) {
            return false;
        }
    }
    return true;
}
/// False where `\b` cannot hold before a word character at `position`: the unit before is an ASCII word character.
constexpr bool mayStartWord(std::u16string_view units, std::size_t position) {
    return position == 0 || !isASCIIWord(units[position - 1]);
}
/// The unit at `position`, or 0 past the end.
constexpr char16_t at(std::u16string_view units, std::size_t position) {
    return position < units.size() ? units[position] : u'\0';
}
} // namespace StartTests

/// A candidate whose every unit is ASCII, from `position` to `end`, between a leading and a closing `\b`, for a
/// hand-written matcher. The two are decided here when the units around are ASCII (none is a mark or a format
/// character that `\b` passes over) and left to the engine otherwise.
constexpr ExactAnswer withinWordBoundaries(std::u16string_view units, std::size_t position, std::size_t end) {
    if (end < units.size()) {
        if (units[end] >= 0x80) {
            return {ExactAnswer::Kind::ask, 0};
        }
        if (StartTests::isASCIIWord(units[end])) {
            return {ExactAnswer::Kind::none, 0};
        }
    }
    if (position > 0) {
        if (units[position - 1] >= 0x80) {
            return {ExactAnswer::Kind::ask, 0};
        }
        if (StartTests::isASCIIWord(units[position - 1])) {
            return {ExactAnswer::Kind::none, 0};
        }
    }
    return {ExactAnswer::Kind::match, end};
}

/// A list of patterns compiled with one option. A pattern that does not compile is left out, silently; the others
/// keep their order.
class PatternMatcher {
public:
    enum class Options { none, caseInsensitive };

    PatternMatcher(std::initializer_list<std::string_view> patterns, Options options);
    PatternMatcher(const std::vector<std::string>& patterns, Options options);
    PatternMatcher(const std::vector<PatternSource>& patterns, Options options);

    [[nodiscard]] const std::vector<CompiledPattern>& patterns() const { return patterns_; }

    /// The ranges of every non-empty, placeable whole match of every pattern, pattern by pattern, left to right.
    [[nodiscard]] std::vector<TextRange> ranges(const ScanText& text) const;

    /// True when some pattern, tried in order, matches anywhere in `text`.
    [[nodiscard]] bool matchesAny(std::string_view text) const;

    /// Calls `visit(matcher)` for each match of each pattern in order, the matcher positioned on the match.
    template <typename Visitor> void forEachMatch(const ScanText& text, Visitor visit) const {
        for (const auto& compiled : patterns_) {
            forEachMatchOf(compiled, text, visit);
        }
    }

private:
    /// `forEachMatch` for one pattern.
    template <typename Visitor>
    static void forEachMatchOf(const CompiledPattern& compiled, const ScanText& text, Visitor& visit) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(compiled.regex->matcher(text.utf16(), status));
        if (U_FAILURE(status) || !matcher) {
            return;
        }
        if (!compiled.start || !Prefilters::enabled.load(std::memory_order_relaxed)) {
            while (matcher->find(status) && U_SUCCESS(status)) {
                visit(static_cast<const icu::RegexMatcher&>(*matcher));
            }
            return;
        }
        forEachStart(compiled, text, [&](std::size_t position) -> std::optional<std::size_t> {
            const bool matched = matcher->lookingAt(static_cast<std::int64_t>(position), status);
            if (U_FAILURE(status)) {
                return std::nullopt;
            }
            if (!matched) {
                return position;
            }
            visit(static_cast<const icu::RegexMatcher&>(*matcher));
            const auto end = static_cast<std::size_t>(matcher->end(status));
            return U_FAILURE(status) ? std::nullopt : std::optional<std::size_t>(end);
        });
    }

    /// What `find` does, trying only the offsets the filter lets through: code point by code point, on from the end
    /// of each match (one past an empty one), each try over the whole text, so that look-behind and `\b` see what
    /// lies before it. `tryAt(position)` gives the end of the match there (`position` itself when there is none or
    /// it is empty), or nothing to stop.
    template <typename Try> static void forEachStart(const CompiledPattern& compiled, const ScanText& text, Try tryAt) {
        const icu::UnicodeString& utf16 = text.utf16();
        const std::u16string_view units(utf16.getBuffer(), static_cast<std::size_t>(utf16.length()));
        std::size_t position = 0;
        while (position <= units.size()) {
            // ASCII units always start a code point; so does one outside ASCII where those are not skipped. Calling
            // the filter costs far more than these tests, and inside a word of digits or letters it would be called
            // at every unit.
            while (position < units.size() &&
                   (!compiled.mayStartWith(units[position]) ||
                    (compiled.startsWord && position > 0 && StartTests::isASCIIWord(units[position - 1])))) {
                ++position;
            }
            if (compiled.start(units, position)) {
                const std::optional<std::size_t> end = tryAt(position);
                if (!end) {
                    break;
                }
                if (*end > position) {
                    position = *end;
                    continue;
                }
            }
            if (position == units.size()) {
                break;
            }
            position +=
                U16_IS_LEAD(units[position]) && position + 1 < units.size() && U16_IS_TRAIL(units[position + 1]) ? 2
                                                                                                                  : 1;
        }
    }

    std::vector<CompiledPattern> patterns_;
};

/// The UTF-8 range of capture `group` of the matcher's current match: absent when the group took no part, does not
/// exist, or falls inside a character.
[[nodiscard]] std::optional<TextRange> groupRange(const icu::RegexMatcher& matcher, std::int32_t group,
                                                  const ScanText& text);

} // namespace Platform::DataDetection
