#include <RuvoPIIDetection/Detectors/SecretDetector.hpp>

#include <RuvoPIIDetection/Detectors/CharacterTests.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <string>

namespace RuvoPIIDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

/// True when a value after a bare keyword looks like a secret rather than a word: it holds a number character,
/// or else a symbol or one of "!@#$%^&*_".
bool looksSecret(std::string_view value) {
    const auto scalars = CharacterTests::firstScalars(value);
    if (std::any_of(scalars.begin(), scalars.end(), CharacterTests::isNumberCharacter)) {
        return true;
    }
    constexpr std::u32string_view marks = U"!@#$%^&*_";
    return std::any_of(scalars.begin(), scalars.end(), [&](char32_t scalar) {
        return Unicode::isSymbol(scalar) || marks.find(scalar) != std::u32string_view::npos;
    });
}

} // namespace

SecretDetector::SecretDetector()
    : keys_(
          {
              R"(\b(?:sk|pk|rk)-[A-Za-z0-9_\-]{8,})",
              R"(\bgh[pousr]_[A-Za-z0-9]{20,})",
              R"(\bAKIA[A-Z0-9]{16}\b)",
              R"(\bxox[baprs]-[A-Za-z0-9\-]{10,})",
              R"(\beyJ[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,})",
              R"((?<![A-Za-z0-9_\-+/=])(?=[A-Za-z0-9_\-+/=]*\d)(?=[A-Za-z0-9_\-+/=]*[A-Za-z])[A-Za-z0-9_\-+/=]{32,}(?![A-Za-z0-9_\-+/=]))",
          },
          PatternMatcher::Options::none),
      afterSeparator_(
          {R"((?:password|passwd|pwd|passcode|пароль|token|secret|api[ _-]?key)\s*(?:\bis\b|=|:)\s*([^\s,;]+))"},
          PatternMatcher::Options::caseInsensitive),
      afterKeyword_({R"((?:password|passwd|pwd|passcode|пароль|token|secret|api[ _-]?key)\s+([^\s,;]+))"},
                    PatternMatcher::Options::caseInsensitive) {}

std::vector<PIIMatch> SecretDetector::detect(std::string_view text) const {
    std::vector<PIIMatch> hits;
    if (text.empty()) {
        return hits;
    }
    const ScanText scanned(text);
    hits = keys_.scan(scanned, PIIType::secret, name());
    const auto reportValue = [&](const icu::RegexMatcher& matcher, bool mustLookSecret) {
        const auto range = groupRange(matcher, 1, scanned);
        if (!range || range->empty()) {
            return;
        }
        const std::string_view value = scanned.slice(*range);
        if (!mustLookSecret || looksSecret(value)) {
            hits.push_back({PIIType::secret, *range, std::string(value), std::string(name())});
        }
    };
    afterSeparator_.forEachMatch(scanned, [&](const icu::RegexMatcher& matcher) { reportValue(matcher, false); });
    afterKeyword_.forEachMatch(scanned, [&](const icu::RegexMatcher& matcher) { reportValue(matcher, true); });
    return hits;
}

} // namespace RuvoPIIDetection
