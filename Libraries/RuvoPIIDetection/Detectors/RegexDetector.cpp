#include <RuvoPIIDetection/Detectors/RegexDetector.hpp>

#include <RuvoPIIDetection/Detectors/CharacterTests.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <string>

namespace RuvoPIIDetection {
namespace {

struct TypePatterns {
    PIIType type;
    std::vector<PatternSource> patterns;
};

/// `\b`, groups of exactly `Groups` digits, each but the last followed by an optional `[-\s]`, and `\b`: false only
/// where the ASCII units from `position` rule that out. A group cannot run into the separator after it, so each step
/// is decided by one unit; a unit outside ASCII, or an ASCII control that `\s` might take, leans to yes.
template <std::size_t... Groups> bool startsDigitGroups(std::u16string_view units, std::size_t position) {
    if (!StartTests::mayStartWord(units, position)) {
        return false;
    }
    std::size_t at = position;
    bool first = true;
    for (const std::size_t group : {Groups...}) {
        if (!first) {
            const char16_t unit = StartTests::at(units, at);
            if (unit >= 0x80 || unit == u'\v' || (unit >= 0x1C && unit <= 0x1F)) {
                return true;
            }
            if (unit == u'-' || unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\f') {
                ++at;
            }
        }
        first = false;
        for (std::size_t index = 0; index < group; ++index, ++at) {
            const char16_t unit = StartTests::at(units, at);
            if (unit >= 0x80) {
                return true;
            }
            if (unit < u'0' || unit > u'9') {
                return false;
            }
        }
    }
    const char16_t next = StartTests::at(units, at);
    return next >= 0x80 || !StartTests::isASCIIWord(next);
}

/// `\b\d{13,19}\b`: between ASCII digits `\b` cannot hold, so a run of ASCII digits matches whole or not at all.
bool startsLongNumber(std::u16string_view units, std::size_t position) {
    if (!StartTests::mayStartWord(units, position)) {
        return false;
    }
    std::size_t length = 0;
    for (; length < 20; ++length) {
        const char16_t unit = StartTests::at(units, position + length);
        if (unit >= 0x80) {
            return true;
        }
        if (unit < u'0' || unit > u'9') {
            break;
        }
    }
    return length >= 13 && length <= 19 && !StartTests::isASCIIWord(StartTests::at(units, position + length));
}

/// The ASCII units from `position` that pass `test`, at most `limit`.
template <typename Test>
std::size_t countWhile(std::u16string_view units, std::size_t position, std::size_t limit, Test test) {
    std::size_t count = 0;
    while (count < limit && position + count < units.size() && test(units[position + count])) {
        ++count;
    }
    return count;
}

constexpr bool isASCIIDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

/// One to three ASCII digits and a dot, starting a word: the dotted quad's `[0-9]` is ASCII.
bool startsDottedQuad(std::u16string_view units, std::size_t position) {
    const std::size_t digits = countWhile(units, position, 4, isASCIIDigit);
    return digits >= 1 && digits <= 3 && StartTests::at(units, position + digits) == u'.' &&
           StartTests::mayStartWord(units, position);
}

using Platform::DataDetection::ExactAnswer;
using Platform::DataDetection::withinWordBoundaries;

constexpr ExactAnswer noMatch{ExactAnswer::Kind::none, 0};

/// The dotted quad's match from `position`. Each octet is followed by a dot or by `\b`, and none can end inside a
/// run of ASCII digits, so each takes a whole run: one or two digits, or three up to 255.
ExactAnswer matchDottedQuad(std::u16string_view units, std::size_t position) {
    std::size_t at = position;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (StartTests::at(units, at) != u'.') {
                return noMatch;
            }
            ++at;
        }
        const std::size_t digits = countWhile(units, at, 4, isASCIIDigit);
        if (digits == 0 || digits > 3 ||
            (digits == 3 && (units[at] - u'0') * 100 + (units[at + 1] - u'0') * 10 + (units[at + 2] - u'0') > 255)) {
            return noMatch;
        }
        at += digits;
    }
    return withinWordBoundaries(units, position, at);
}

/// The MAC address's match from `position`: six pairs of hexadecimal digits, a colon or a hyphen between two.
ExactAnswer matchMACAddress(std::u16string_view units, std::size_t position) {
    std::size_t at = position;
    for (int pair = 0; pair < 6; ++pair) {
        if (pair > 0) {
            const char16_t separator = StartTests::at(units, at);
            if (separator != u':' && separator != u'-') {
                return noMatch;
            }
            ++at;
        }
        if (!StartTests::isHex(StartTests::at(units, at)) || !StartTests::isHex(StartTests::at(units, at + 1))) {
            return noMatch;
        }
        at += 2;
    }
    return withinWordBoundaries(units, position, at);
}

/// Hexadecimal groups of one to four digits, each closed by a colon, from `position`: at most `limit` of them, and
/// whether the last is followed by a second colon. Hexadecimal digits are ASCII, also without case.
struct HexGroups {
    std::size_t count = 0;
    std::size_t end = 0;
    bool doubleColon = false;
};

HexGroups hexGroups(std::u16string_view units, std::size_t position, std::size_t limit) {
    HexGroups groups{0, position, false};
    while (groups.count < limit) {
        const std::size_t digits = countWhile(units, groups.end, 5, StartTests::isHex);
        if (digits == 0 || digits > 4 || StartTests::at(units, groups.end + digits) != u':') {
            break;
        }
        groups.end += digits + 1;
        ++groups.count;
        if (StartTests::at(units, groups.end) == u':') {
            groups.doubleColon = true;
            break;
        }
    }
    return groups;
}

/// Seven colon-closed groups and a group, starting a word.
bool startsFullIPv6(std::u16string_view units, std::size_t position) {
    if (!StartTests::mayStartWord(units, position)) {
        return false;
    }
    const HexGroups groups = hexGroups(units, position, 7);
    return groups.count == 7 && !groups.doubleColon && StartTests::isHex(StartTests::at(units, groups.end));
}

/// One to seven colon-closed groups and a second colon, starting a word.
bool startsIPv6WithGap(std::u16string_view units, std::size_t position) {
    return StartTests::mayStartWord(units, position) && hexGroups(units, position, 7).doubleColon;
}

/// Two hexadecimal digits and a colon or a hyphen, starting a word.
bool startsHexPair(std::u16string_view units, std::size_t position) {
    const char16_t separator = StartTests::at(units, position + 2);
    return StartTests::isHex(StartTests::at(units, position)) && StartTests::isHex(StartTests::at(units, position + 1)) &&
           (separator == u':' || separator == u'-') && StartTests::mayStartWord(units, position);
}

/// "::" after a word character: `\b` before a colon needs a word character in front.
bool startsDoubleColon(std::u16string_view units, std::size_t position) {
    return position > 0 && StartTests::at(units, position) == u':' && StartTests::at(units, position + 1) == u':' &&
           (units[position - 1] >= 0x80 || StartTests::isASCIIWord(units[position - 1]));
}

constexpr FirstUnits digits{.ascii = "0123456789", .outsideASCIIFrom = firstDigitOutsideASCII, .startsWord = true};
constexpr FirstUnits hexDigits{.ascii = "0123456789abcdefABCDEF", .outsideASCII = false, .startsWord = true};

const std::vector<TypePatterns>& patternTable() {
    static const std::vector<TypePatterns> table{
        {PIIType::socialSecurityNumber, {{R"(\b\d{3}[-\s]?\d{2}[-\s]?\d{4}\b)", startsDigitGroups<3, 2, 4>, digits}}},
        {PIIType::creditCardNumber,
         {{R"(\b(?:\d{4}[-\s]?){3}\d{4}\b)", startsDigitGroups<4, 4, 4, 4>, digits},
          {R"(\b\d{13,19}\b)", startsLongNumber, digits}}},
        {PIIType::ipAddress,
         {{R"(\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\b)",
           startsDottedQuad, FirstUnits{.ascii = "0123456789", .outsideASCII = false, .startsWord = true},
           matchDottedQuad},
          {R"(\b(?:[0-9a-fA-F]{1,4}:){7}[0-9a-fA-F]{1,4}\b)", startsFullIPv6, hexDigits},
          {R"(\b(?:[0-9a-fA-F]{1,4}:){1,7}:\b)", startsIPv6WithGap, hexDigits},
          {R"(\b::(?:[0-9a-fA-F]{1,4}:){0,6}[0-9a-fA-F]{1,4}\b)", startsDoubleColon, FirstUnits{":", false}}}},
        {PIIType::macAddress,
         {{R"(\b(?:[0-9A-Fa-f]{2}[:-]){5}[0-9A-Fa-f]{2}\b)", startsHexPair, hexDigits, matchMACAddress}}},
    };
    return table;
}

bool passes(PIIType type, std::string_view candidate) {
    switch (type) {
    case PIIType::creditCardNumber:
        return RegexDetector::isValidCardNumber(candidate);
    case PIIType::socialSecurityNumber:
        return RegexDetector::isValidSocialSecurityNumber(candidate);
    default:
        return true;
    }
}

} // namespace

RegexDetector::RegexDetector() {
    for (const auto& entry : patternTable()) {
        patterns_.emplace_back(entry.type, PatternMatcher(entry.patterns, PatternMatcher::Options::caseInsensitive));
    }
}

std::vector<PIIType> RegexDetector::detectedTypes() const {
    return {PIIType::socialSecurityNumber, PIIType::creditCardNumber, PIIType::ipAddress, PIIType::macAddress};
}

std::vector<PIIMatch> RegexDetector::detect(std::string_view text) const {
    std::vector<PIIMatch> hits;
    if (text.empty()) {
        return hits;
    }
    const ScanText scanned(text);
    for (const auto& [type, matcher] : patterns_) {
        for (auto& hit : matcher.scan(scanned, type, name())) {
            if (passes(type, hit.matchedText)) {
                hits.push_back(std::move(hit));
            }
        }
    }
    return hits;
}

bool RegexDetector::isValidCardNumber(std::string_view text) {
    const auto numbers = CharacterTests::numberCharacters(text);
    if (numbers.size() < 13 || numbers.size() > 19) {
        return false;
    }
    long long sum = 0;
    bool doubled = false;
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        const auto value = Platform::Foundation::Unicode::wholeNumberValue(*it);
        if (!value) {
            continue;
        }
        long long digit = *value;
        if (doubled) {
            digit *= 2;
            if (digit > 9) {
                digit -= 9;
            }
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

bool RegexDetector::isValidSocialSecurityNumber(std::string_view text) {
    const auto numbers = CharacterTests::numberCharacters(text);
    if (numbers.size() != 9) {
        return false;
    }
    const std::u32string digits(numbers.begin(), numbers.end());
    const std::u32string area = digits.substr(0, 3);
    return area != U"000" && area != U"666" && digits[0] != U'9' && digits.substr(5) != U"0000";
}

} // namespace RuvoPIIDetection
