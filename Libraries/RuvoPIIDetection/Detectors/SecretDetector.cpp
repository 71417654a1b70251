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

/// A key's fixed prefix at `position`, starting a word.
template <std::size_t N> bool startsKey(std::u16string_view units, std::size_t position, const char16_t (&prefix)[N]) {
    return units.substr(position).starts_with(std::u16string_view(prefix, N - 1)) &&
           StartTests::mayStartWord(units, position);
}

bool startsSKKey(std::u16string_view units, std::size_t position) {
    return (startsKey(units, position, u"sk-") || startsKey(units, position, u"pk-") ||
            startsKey(units, position, u"rk-"));
}
bool startsGitHubKey(std::u16string_view units, std::size_t position) { return startsKey(units, position, u"gh"); }
bool startsAWSKey(std::u16string_view units, std::size_t position) { return startsKey(units, position, u"AKIA"); }
bool startsSlackKey(std::u16string_view units, std::size_t position) { return startsKey(units, position, u"xox"); }
bool startsJSONWebToken(std::u16string_view units, std::size_t position) {
    return startsKey(units, position, u"eyJ");
}

constexpr bool isTokenCharacter(char16_t unit) {
    return StartTests::isASCIIWord(unit) || unit == u'-' || unit == u'+' || unit == u'/' || unit == u'=';
}

/// The first of a run of at least 32 token characters. Only a run's first character passes, so each run is read
/// once.
bool startsLongToken(std::u16string_view units, std::size_t position) {
    if (position > 0 && isTokenCharacter(units[position - 1])) {
        return false;
    }
    std::size_t end = position;
    while (end < units.size() && end - position < 32 && isTokenCharacter(units[end])) {
        ++end;
    }
    return end - position == 32;
}

/// The first two letters of a keyword in any case. Of the characters outside ASCII only "ſ" matches one of them
/// without case ("ſ" is "s"); one whose folding starts with a letter goes on with a mark, which no keyword's second
/// letter matches.
bool startsKeyword(std::u16string_view units, std::size_t position) {
    const char16_t first = StartTests::at(units, position);
    const char16_t second = StartTests::at(units, position + 1);
    if (first == u'\u043F' || first == u'\u041F') {
        return second == u'\u0430' || second == u'\u0410';
    }
    if (first == u'\u017F') {
        return second == u'e' || second == u'E';
    }
    if (first >= 0x80 || second >= 0x80) {
        return false;
    }
    const auto lower = [](char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit; };
    constexpr std::u16string_view starts = u"pa pw to se ap";
    for (std::size_t index = 0; index < starts.size(); index += 3) {
        if (lower(first) == starts[index] && lower(second) == starts[index + 1]) {
            return true;
        }
    }
    return false;
}

constexpr std::string_view tokenCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-+/=";
/// The keywords' first letters in either case; "п", "П" and "ſ" lie outside ASCII.
constexpr FirstUnits keywordStarts{"pPtTsSaA"};

} // namespace

SecretDetector::SecretDetector()
    : keys_(
          std::vector<PatternSource>{
              {R"(\b(?:sk|pk|rk)-[A-Za-z0-9_\-]{8,})", startsSKKey,
               FirstUnits{.ascii = "spr", .outsideASCII = false, .startsWord = true}},
              {R"(\bgh[pousr]_[A-Za-z0-9]{20,})", startsGitHubKey,
               FirstUnits{.ascii = "g", .outsideASCII = false, .startsWord = true}},
              {R"(\bAKIA[A-Z0-9]{16}\b)", startsAWSKey,
               FirstUnits{.ascii = "A", .outsideASCII = false, .startsWord = true}},
              {R"(\bxox[baprs]-[A-Za-z0-9\-]{10,})", startsSlackKey,
               FirstUnits{.ascii = "x", .outsideASCII = false, .startsWord = true}},
              {R"(\beyJ[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,})", startsJSONWebToken,
               FirstUnits{.ascii = "e", .outsideASCII = false, .startsWord = true}},
              {R"((?<![A-Za-z0-9_\-+/=])(?=[A-Za-z0-9_\-+/=]*\d)(?=[A-Za-z0-9_\-+/=]*[A-Za-z])[A-Za-z0-9_\-+/=]{32,}(?![A-Za-z0-9_\-+/=]))",
               startsLongToken, FirstUnits{.ascii = tokenCharacters, .outsideASCII = false, .startsWord = true}},
          },
          PatternMatcher::Options::none),
      afterSeparator_(std::vector<PatternSource>{{R"((?:password|passwd|pwd|passcode|пароль|token|secret|api[ _-]?key))"
                                                  R"(\s*(?:\bis\b|=|:)\s*([^\s,;]+))",
                                                  startsKeyword, keywordStarts}},
                      PatternMatcher::Options::caseInsensitive),
      afterKeyword_(std::vector<PatternSource>{{R"((?:password|passwd|pwd|passcode|пароль|token|secret|api[ _-]?key))"
                                                R"(\s+([^\s,;]+))",
                                                startsKeyword, keywordStarts}},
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
