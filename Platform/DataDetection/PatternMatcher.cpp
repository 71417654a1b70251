#include <Platform/DataDetection/PatternMatcher.hpp>

#include <type_traits>

namespace Platform::DataDetection {
namespace {

constexpr bool wordBitsAgree() {
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        if (CompiledPattern::isWord(unit) != StartTests::isASCIIWord(unit)) {
            return false;
        }
    }
    return true;
}
static_assert(wordBitsAgree());

std::vector<CompiledPattern> compile(const auto& sources, PatternMatcher::Options options) {
    const std::uint32_t flags = options == PatternMatcher::Options::caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    std::vector<CompiledPattern> compiled;
    compiled.reserve(sources.size());
    for (const auto& source : sources) {
        StartFilter start = nullptr;
        std::optional<FirstUnits> first;
        std::string_view view;
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, PatternSource>) {
            view = source.pattern;
            start = source.start;
            first = source.first;
        } else {
            view = source;
        }
        UParseError parseError;
        UErrorCode status = U_ZERO_ERROR;
        std::shared_ptr<const icu::RegexPattern> regex(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(icu::StringPiece(view.data(), static_cast<std::int32_t>(view.size()))), flags,
            parseError, status));
        if (U_SUCCESS(status) && regex) {
            CompiledPattern pattern{std::move(regex), std::string(view), start};
            if (start != nullptr && first) {
                pattern.firstASCII[0] = pattern.firstASCII[1] = 0;
                for (const char unit : first->ascii) {
                    const auto bit = static_cast<unsigned char>(unit) & 127U;
                    pattern.firstASCII[bit >> 6] |= std::uint64_t{1} << (bit & 63);
                }
                pattern.firstOutsideASCII = first->outsideASCII;
                pattern.firstOutsideASCIIFrom = first->outsideASCIIFrom;
                pattern.startsWord = first->startsWord;
            }
            compiled.push_back(std::move(pattern));
        }
    }
    return compiled;
}

} // namespace

PatternMatcher::PatternMatcher(std::initializer_list<std::string_view> patterns, Options options)
    : patterns_(compile(patterns, options)) {}

PatternMatcher::PatternMatcher(const std::vector<std::string>& patterns, Options options)
    : patterns_(compile(patterns, options)) {}

PatternMatcher::PatternMatcher(const std::vector<PatternSource>& patterns, Options options)
    : patterns_(compile(patterns, options)) {}

std::vector<TextRange> PatternMatcher::ranges(const ScanText& text) const {
    std::vector<TextRange> hits;
    forEachMatch(text, [&](const icu::RegexMatcher& matcher) {
        const auto range = groupRange(matcher, 0, text);
        if (range && !range->empty()) {
            hits.push_back(*range);
        }
    });
    return hits;
}

bool PatternMatcher::matchesAny(std::string_view text) const {
    const ScanText scanned(text);
    for (const auto& compiled : patterns_) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(compiled.regex->matcher(scanned.utf16(), status));
        if (U_SUCCESS(status) && matcher && matcher->find(status) && U_SUCCESS(status)) {
            return true;
        }
    }
    return false;
}

std::optional<TextRange> groupRange(const icu::RegexMatcher& matcher, std::int32_t group, const ScanText& text) {
    if (group > matcher.groupCount()) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t start = matcher.start(group, status);
    const std::int32_t end = matcher.end(group, status);
    if (U_FAILURE(status) || start < 0) {
        return std::nullopt;
    }
    return text.place(start, end);
}

} // namespace Platform::DataDetection
