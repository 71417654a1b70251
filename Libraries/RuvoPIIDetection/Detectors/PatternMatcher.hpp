#pragma once

#include <RuvoPIIDetection/Detectors/ScanText.hpp>
#include <RuvoPIIDetection/PIIMatch.hpp>
#include <RuvoPIIDetection/PIIType.hpp>

#include <unicode/regex.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoPIIDetection {

/// One compiled ICU regular expression and its source. The compiled pattern is immutable and shared; every scan
/// makes its own matcher, so one pattern serves several threads at once.
struct CompiledPattern {
    std::shared_ptr<const icu::RegexPattern> regex;
    std::string pattern;
};

/// A list of patterns compiled with one option. A pattern that does not compile is left out, silently; the others
/// keep their order.
class PatternMatcher {
public:
    enum class Options { none, caseInsensitive };

    PatternMatcher(std::initializer_list<std::string_view> patterns, Options options);
    PatternMatcher(const std::vector<std::string>& patterns, Options options);

    [[nodiscard]] const std::vector<CompiledPattern>& patterns() const { return patterns_; }

    /// Every non-empty, placeable whole match of every pattern, pattern by pattern, left to right.
    [[nodiscard]] std::vector<PIIMatch> scan(const ScanText& text, PIIType type, std::string_view detectorName) const;
    [[nodiscard]] std::vector<PIIMatch> scan(std::string_view text, PIIType type, std::string_view detectorName) const;

    /// True when some pattern, tried in order, matches anywhere in `text`.
    [[nodiscard]] bool matchesAny(std::string_view text) const;

    /// Calls `visit(matcher)` for each match of each pattern in order, the matcher positioned on the match.
    template <typename Visitor> void forEachMatch(const ScanText& text, Visitor visit) const {
        for (const auto& compiled : patterns_) {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::RegexMatcher> matcher(compiled.regex->matcher(text.utf16(), status));
            if (U_FAILURE(status) || !matcher) {
                continue;
            }
            while (matcher->find(status) && U_SUCCESS(status)) {
                visit(static_cast<const icu::RegexMatcher&>(*matcher));
            }
        }
    }

private:
    std::vector<CompiledPattern> patterns_;
};

/// The UTF-8 range of capture `group` of the matcher's current match: absent when the group took no part, does not
/// exist, or falls inside a character.
[[nodiscard]] std::optional<TextRange> groupRange(const icu::RegexMatcher& matcher, std::int32_t group,
                                                  const ScanText& text);

} // namespace RuvoPIIDetection
