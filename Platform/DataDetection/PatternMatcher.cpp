#include <Platform/DataDetection/PatternMatcher.hpp>

#include <type_traits>

namespace Platform::DataDetection {
namespace {

std::vector<CompiledPattern> compile(const auto& sources, PatternMatcher::Options options) {
    const std::uint32_t flags = options == PatternMatcher::Options::caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    std::vector<CompiledPattern> compiled;
    compiled.reserve(sources.size());
    for (const auto& source : sources) {
        StartFilter start = nullptr;
        std::optional<FirstUnits> first;
        ExactMatcher exact = nullptr;
        std::string_view view;
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, PatternSource>) {
            view = source.pattern;
            start = source.start;
            first = source.first;
            exact = source.exact;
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
            if (start != nullptr) {
                pattern.exact = exact;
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
    const auto keep = [&](const icu::RegexMatcher& matcher) {
        const auto range = groupRange(matcher, 0, text);
        if (range && !range->empty()) {
            hits.push_back(*range);
        }
    };
    const bool filtered = Prefilters::enabled.load(std::memory_order_relaxed);
    for (const auto& compiled : patterns_) {
        if (!filtered || compiled.exact == nullptr) {
            forEachMatchOf(compiled, text, keep);
            continue;
        }
        // The engine is made only for the candidates the hand-written matcher cannot decide.
        const icu::UnicodeString& utf16 = text.utf16();
        const std::u16string_view units(utf16.getBuffer(), static_cast<std::size_t>(utf16.length()));
        std::unique_ptr<icu::RegexMatcher> matcher;
        forEachStart(compiled, text, [&](std::size_t position) -> std::optional<std::size_t> {
            const ExactAnswer answer = compiled.exact(units, position);
            if (answer.kind == ExactAnswer::Kind::none) {
                return position;
            }
            if (answer.kind == ExactAnswer::Kind::match) {
                const auto range =
                    text.place(static_cast<std::int32_t>(position), static_cast<std::int32_t>(answer.end));
                if (range && !range->empty()) {
                    hits.push_back(*range);
                }
                return answer.end;
            }
            UErrorCode status = U_ZERO_ERROR;
            if (!matcher) {
                matcher.reset(compiled.regex->matcher(utf16, status));
                if (U_FAILURE(status) || !matcher) {
                    return std::nullopt;
                }
            }
            if (!matcher->lookingAt(static_cast<std::int64_t>(position), status) || U_FAILURE(status)) {
                return U_FAILURE(status) ? std::nullopt : std::optional<std::size_t>(position);
            }
            keep(*matcher);
            const auto end = static_cast<std::size_t>(matcher->end(status));
            return U_FAILURE(status) ? std::nullopt : std::optional<std::size_t>(end);
        });
    }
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
