/*
 * Finds dates, postal addresses, links and phone numbers in a text and returns them as one ordered
 * list without overlaps. The factory functions build a detector only if at least one supported
 * kind is requested, and the constructor sets up the pattern lists. A scan runs one pass per
 * enabled kind, patterns first and libphonenumber last, and gathers all hits in one list. That
 * list is then sorted and thinned, so a hit inside an earlier one is dropped whatever its kind.
 */
#include <RuvoPIIDetection/Detectors/PatternDataDetector.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>

#include <unicode/locid.h>

#include <algorithm>
#include <utility>

namespace RuvoPIIDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

// E-mail addresses have no bit of their own here: they are reported under link, with a mailto
// address.
constexpr std::uint64_t supportedKinds =
    CheckingType::date | CheckingType::address | CheckingType::link | CheckingType::phoneNumber;

constexpr std::string_view months = "January|February|March|April|May|June|July|August|September|October|November|"
                                    "December|Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sept|Sep|Oct|Nov|Dec";

// The back reference \1 makes both separators of a numeric date agree: "03/04/2024" matches,
// "03/04-2024" does not. It counts on the separator being the pattern's first capturing group, so
// groups added before it must be non-capturing.
std::vector<std::string> datePatterns() {
    const std::string names(months);
    return {
        R"(\b\d{4}-\d{2}-\d{2}\b)",
        R"(\b\d{1,2}([/.\-])\d{1,2}\1\d{2,4}\b)",
        R"(\b(?:)" + names + R"()\b\.? \d{1,2}(?:st|nd|rd|th)?\b(?:,? \d{4}\b)?)",
        R"(\b\d{1,2}(?:st|nd|rd|th)? (?:)" + names + R"()\b(?:,? \d{4}\b)?)",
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

} // namespace

std::shared_ptr<const PatternDataDetector> PatternDataDetector::make(std::uint64_t enabledTypes) {
    return make(enabledTypes, defaultPhoneRegion());
}

// Returns null when no supported bit is set, so callers must test the result.
std::shared_ptr<const PatternDataDetector> PatternDataDetector::make(std::uint64_t enabledTypes,
                                                                     std::string phoneRegion) {
    if ((enabledTypes & supportedKinds) == 0) {
        return nullptr;
    }
    return std::make_shared<const PatternDataDetector>(enabledTypes, std::move(phoneRegion));
}

// Addresses are matched with case because capital letters mark the street name: "12 Main Street"
// is found, "12 main street" is not. Dates ignore case, so "may 5" counts.
PatternDataDetector::PatternDataDetector(std::uint64_t enabledTypes, std::string phoneRegion)
    : enabledTypes_(enabledTypes), phoneRegion_(std::move(phoneRegion)),
      webLinks_({R"(\b(?:https?|ftp)://[^\s<>"]+)"}, PatternMatcher::Options::caseInsensitive),
      wwwHosts_({R"((?<![\w./@])www\.[^\s<>"]+)"}, PatternMatcher::Options::caseInsensitive),
      emails_({R"((?<![\w.%+\-])[A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}\b)"}, PatternMatcher::Options::none),
      dates_(datePatterns(), PatternMatcher::Options::caseInsensitive),
      addresses_(
          {R"(\b\d{1,5} (?:\p{Lu}\p{Ll}+ ){1,4}(?:Street|St|Avenue|Ave|Road|Rd|Lane|Boulevard|Drive|Way|Place)\b(?:, \p{Lu}\p{Ll}+(?: \p{Lu}\p{Ll}+)*)?(?:,? \d{5}\b)?)"},
          PatternMatcher::Options::none) {}

// A default locale without a country, such as plain "en", falls back to "US".
std::string PatternDataDetector::defaultPhoneRegion() {
    const std::string country = icu::Locale::getDefault().getCountry();
    return country.empty() ? "US" : country;
}

std::vector<DataDetectorResult> PatternDataDetector::results(std::string_view text) const {
    std::vector<DataDetectorResult> found;
    if (text.empty()) {
        return found;
    }
    // The pattern passes share this one prepared text.
    const ScanText scanned(text);
    if (enabledTypes_ & CheckingType::link) {
        for (const auto& hit : webLinks_.scan(scanned, PIIType::url, "")) {
            const TextRange range{hit.range.lowerBound, linkEnd(text, hit.range)};
            const std::string link(scanned.slice(range));
            found.push_back(
                {CheckingType::link, range, LinkAddress{Unicode::lowercased(link.substr(0, link.find(':'))), link}});
        }
        for (const auto& hit : wwwHosts_.scan(scanned, PIIType::url, "")) {
            const TextRange range{hit.range.lowerBound, linkEnd(text, hit.range)};
            found.push_back(
                {CheckingType::link, range, LinkAddress{"http", "http://" + std::string(scanned.slice(range))}});
        }
        for (const auto& hit : emails_.scan(scanned, PIIType::email, "")) {
            found.push_back({CheckingType::link, hit.range, LinkAddress{"mailto", "mailto:" + hit.matchedText}});
        }
    }
    if (enabledTypes_ & CheckingType::date) {
        for (const auto& hit : dates_.scan(scanned, PIIType::date, "")) {
            found.push_back({CheckingType::date, hit.range, std::nullopt});
        }
    }
    if (enabledTypes_ & CheckingType::address) {
        for (const auto& hit : addresses_.scan(scanned, PIIType::postalAddress, "")) {
            found.push_back({CheckingType::address, hit.range, std::nullopt});
        }
    }
    if (enabledTypes_ & CheckingType::phoneNumber) {
        using namespace i18n::phonenumbers;
        const std::string copy(text);
        // The region is used to read numbers written without a country code.
        PhoneNumberMatcher matcher(*PhoneNumberUtil::GetInstance(), copy, phoneRegion_, PhoneNumberMatcher::VALID, 100);
        PhoneNumberMatch match;
        while (matcher.HasNext() && matcher.Next(&match)) {
            // The check comes before the casts, since a negative start would turn into a huge
            // std::size_t.
            if (match.start() >= 0 && match.end() <= static_cast<int>(text.size())) {
                found.push_back({CheckingType::phoneNumber,
                                 {static_cast<std::size_t>(match.start()), static_cast<std::size_t>(match.end())},
                                 std::nullopt});
            }
        }
    }
    // Earlier starts come first and, at the same start, longer hits, so the loop below keeps the
    // longest. Full ties stay in pass order: link, date, address, phone number.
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

} // namespace RuvoPIIDetection
