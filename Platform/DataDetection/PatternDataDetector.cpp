#include <Platform/DataDetection/PatternDataDetector.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>

#include <unicode/locid.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <utility>

namespace Platform::DataDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

constexpr std::uint64_t supportedKinds =
    CheckingType::date | CheckingType::address | CheckingType::link | CheckingType::phoneNumber;

constexpr std::string_view months = "January|February|March|April|May|June|July|August|September|October|November|"
                                    "December|Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sept|Sep|Oct|Nov|Dec";

bool startsNumber(std::u16string_view units, std::size_t position) {
    return StartTests::isDigitLike(StartTests::at(units, position)) && StartTests::mayStartWord(units, position);
}

/// Four digits and a hyphen, starting a word; a digit beyond the first plane takes two units, so after one of those
/// the hyphen may lie further on.
bool startsISODate(std::u16string_view units, std::size_t position) {
    if (!StartTests::startsDigits(units, position, 4) || !StartTests::mayStartWord(units, position)) {
        return false;
    }
    const auto digits = units.substr(position, 4);
    return StartTests::at(units, position + 4) == u'-' ||
           std::any_of(digits.begin(), digits.end(), [](char16_t unit) { return U16_IS_SURROGATE(unit); });
}

/// The first two letters of a month's name in any case. Of the characters outside ASCII only "ſ" matches one of
/// them without case ("ſ" is "s"); one whose folding starts with a letter goes on with a mark ("ǰ" is "j" and a
/// caron), which no month's second letter matches.
bool startsMonth(std::u16string_view units, std::size_t position) {
    if (!StartTests::mayStartWord(units, position)) {
        return false;
    }
    const char16_t first = StartTests::at(units, position);
    const char16_t second = StartTests::at(units, position + 1);
    if (first == u'\u017F') {
        return second == u'e' || second == u'E';
    }
    if (first >= 0x80 || second >= 0x80) {
        return false;
    }
    const auto lower = [](char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit; };
    constexpr std::u16string_view starts = u"ja fe ma ap au ju se oc no de";
    for (std::size_t index = 0; index < starts.size(); index += 3) {
        if (lower(first) == starts[index] && lower(second) == starts[index + 1]) {
            return true;
        }
    }
    return false;
}

bool startsWebLink(std::u16string_view units, std::size_t position) {
    const char16_t unit = StartTests::at(units, position);
    return (unit == u'h' || unit == u'H' || unit == u'f' || unit == u'F') && StartTests::mayStartWord(units, position);
}

/// "w" after none of `\w./@`.
bool startsWWWHost(std::u16string_view units, std::size_t position) {
    const char16_t unit = StartTests::at(units, position);
    if (unit != u'w' && unit != u'W') {
        return false;
    }
    const char16_t before = position > 0 ? units[position - 1] : u' ';
    return !StartTests::isASCIIWord(before) && before != u'.' && before != u'/' && before != u'@';
}

constexpr bool isEmailLocal(char16_t unit) {
    return StartTests::isASCIIWord(unit) || unit == u'.' || unit == u'%' || unit == u'+' || unit == u'-';
}

/// The first of a run of local-part characters that ends at an "@", after none of `\w.%+-`. Only a run's first
/// character passes, so each run is read once.
bool startsEmail(std::u16string_view units, std::size_t position) {
    if (position >= units.size() || !isEmailLocal(units[position]) ||
        (position > 0 && isEmailLocal(units[position - 1]))) {
        return false;
    }
    std::size_t end = position;
    while (end < units.size() && isEmailLocal(units[end])) {
        ++end;
    }
    return end < units.size() && units[end] == u'@';
}

std::vector<PatternSource> datePatterns() {
    const std::string names(months);
    return {
        {R"(\b\d{4}-\d{2}-\d{2}\b)", startsISODate},
        {R"(\b\d{1,2}([/.\-])\d{1,2}\1\d{2,4}\b)", startsNumber},
        {R"(\b(?:)" + names + R"()\b\.? \d{1,2}(?:st|nd|rd|th)?\b(?:,? \d{4}\b)?)", startsMonth},
        {R"(\b\d{1,2}(?:st|nd|rd|th)? (?:)" + names + R"()\b(?:,? \d{4}\b)?)", startsNumber},
    };
}

/// A link's end without the punctuation that closes the sentence around it.
std::size_t linkEnd(std::string_view text, TextRange range) {
    std::size_t end = range.upperBound;
    while (end > range.lowerBound && std::string_view(".,;:!?)]}'\"").find(text[end - 1]) != std::string_view::npos) {
        --end;
    }
    return end;
}

/// Every number the phone matcher finds holds a decimal digit (`\p{Nd}`); without one it need not run.
bool hasDecimalDigit(const ScanText& text) {
    const icu::UnicodeString& units = text.utf16();
    for (std::int32_t index = 0; index < units.length(); index = units.moveIndex32(index, 1)) {
        if (u_isdigit(units.char32At(index))) {
            return true;
        }
    }
    return false;
}

} // namespace

std::shared_ptr<const PatternDataDetector> PatternDataDetector::make(std::uint64_t enabledTypes) {
    return make(enabledTypes, defaultPhoneRegion());
}

std::shared_ptr<const PatternDataDetector> PatternDataDetector::make(std::uint64_t enabledTypes,
                                                                     std::string phoneRegion) {
    if ((enabledTypes & supportedKinds) == 0) {
        return nullptr;
    }
    return std::make_shared<const PatternDataDetector>(enabledTypes, std::move(phoneRegion));
}

PatternDataDetector::PatternDataDetector(std::uint64_t enabledTypes, std::string phoneRegion)
    : enabledTypes_(enabledTypes), phoneRegion_(std::move(phoneRegion)),
      webLinks_(std::vector<PatternSource>{{R"(\b(?:https?|ftp)://[^\s<>"]+)", startsWebLink}},
                PatternMatcher::Options::caseInsensitive),
      wwwHosts_(std::vector<PatternSource>{{R"((?<![\w./@])www\.[^\s<>"]+)", startsWWWHost}},
                PatternMatcher::Options::caseInsensitive),
      emails_(std::vector<PatternSource>{{R"((?<![\w.%+\-])[A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}\b)",
                                          startsEmail}},
              PatternMatcher::Options::none),
      dates_(datePatterns(), PatternMatcher::Options::caseInsensitive),
      addresses_(
          std::vector<PatternSource>{{R"(\b\d{1,5} (?:\p{Lu}\p{Ll}+ ){1,4}(?:Street|St|Avenue|Ave|Road|Rd|Lane|Boulevard|Drive|Way|Place)\b(?:, \p{Lu}\p{Ll}+(?: \p{Lu}\p{Ll}+)*)?(?:,? \d{5}\b)?)",
                                      startsNumber}},
          PatternMatcher::Options::none) {}

std::string PatternDataDetector::defaultPhoneRegion() {
    const std::string country = icu::Locale::getDefault().getCountry();
    return country.empty() ? "US" : country;
}

std::vector<DataDetectorResult> PatternDataDetector::results(std::string_view text) const {
    std::vector<DataDetectorResult> found;
    if (text.empty()) {
        return found;
    }
    const ScanText scanned(text);
    if (enabledTypes_ & CheckingType::link) {
        for (const auto& hit : webLinks_.ranges(scanned)) {
            const TextRange range{hit.lowerBound, linkEnd(text, hit)};
            const std::string link(scanned.slice(range));
            found.push_back(
                {CheckingType::link, range, LinkAddress{Unicode::lowercased(link.substr(0, link.find(':'))), link}});
        }
        for (const auto& hit : wwwHosts_.ranges(scanned)) {
            const TextRange range{hit.lowerBound, linkEnd(text, hit)};
            found.push_back(
                {CheckingType::link, range, LinkAddress{"http", "http://" + std::string(scanned.slice(range))}});
        }
        for (const auto& hit : emails_.ranges(scanned)) {
            found.push_back(
                {CheckingType::link, hit, LinkAddress{"mailto", "mailto:" + std::string(scanned.slice(hit))}});
        }
    }
    if (enabledTypes_ & CheckingType::date) {
        for (const auto& hit : dates_.ranges(scanned)) {
            found.push_back({CheckingType::date, hit, std::nullopt});
        }
    }
    if (enabledTypes_ & CheckingType::address) {
        for (const auto& hit : addresses_.ranges(scanned)) {
            found.push_back({CheckingType::address, hit, std::nullopt});
        }
    }
    if ((enabledTypes_ & CheckingType::phoneNumber) && (!Prefilters::enabled || hasDecimalDigit(scanned))) {
        using namespace i18n::phonenumbers;
        const std::string copy(text);
        PhoneNumberMatcher matcher(*PhoneNumberUtil::GetInstance(), copy, phoneRegion_, PhoneNumberMatcher::VALID, 100);
        PhoneNumberMatch match;
        while (matcher.HasNext() && matcher.Next(&match)) {
            if (match.start() >= 0 && match.end() <= static_cast<int>(text.size())) {
                found.push_back({CheckingType::phoneNumber,
                                 {static_cast<std::size_t>(match.start()), static_cast<std::size_t>(match.end())},
                                 std::nullopt});
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.range.lowerBound != b.range.lowerBound) {
            return a.range.lowerBound < b.range.lowerBound;
        }
        return a.range.length() > b.range.length();
    });
    std::vector<DataDetectorResult> kept;
    std::size_t keptEnd = 0;
    for (auto& result : found) {
        if (result.range.empty() || (!kept.empty() && result.range.lowerBound < keptEnd)) {
            continue;
        }
        keptEnd = result.range.upperBound;
        kept.push_back(std::move(result));
    }
    return kept;
}

} // namespace Platform::DataDetection
