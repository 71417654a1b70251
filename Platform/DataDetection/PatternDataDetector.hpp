#pragma once

#include <Platform/DataDetection/DataDetecting.hpp>
#include <Platform/DataDetection/PatternMatcher.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace Platform::DataDetection {

/// A small stand-in for a platform data detector: phone numbers through libphonenumber (leniency VALID, the user's
/// locale region, else "US"; a run of digits and phone punctuation without a space that holds more than 40 digits is
/// not searched; once the library has validated the limit of numbers in one text, the rest of the text's runs that
/// have a number's shape are reported without asking it, each merged with any other result it overlaps); http, https
/// and ftp addresses, "www." hosts (scheme http) and e-mail addresses (links to "mailto:" plus the address); ISO,
/// numeric and English month-name dates; street addresses of a house number, one to four capitalised words and a
/// street word, with an optional city and postcode. Of overlapping results the earlier stays.
class PatternDataDetector final : public DataDetecting {
public:
    /// A detector for the kinds of `enabledTypes`; none when the set holds none of date, address, link and phone
    /// number.
    [[nodiscard]] static std::shared_ptr<const PatternDataDetector> make(std::uint64_t enabledTypes);
    /// As `make`, with the region phone numbers are read in when they carry no country code.
    [[nodiscard]] static std::shared_ptr<const PatternDataDetector> make(std::uint64_t enabledTypes,
                                                                         std::string phoneRegion);

    /// How many phone numbers the library validates in one text, tens of microseconds each, before the rest of the
    /// text is read by shape alone. Ordinary texts hold far fewer distinct numbers; a text of nothing but numbers
    /// reaches it and then stays within the time a text of 100 KB may take.
    static constexpr std::size_t defaultPhoneValidationLimit = 128;

    PatternDataDetector(std::uint64_t enabledTypes, std::string phoneRegion,
                        std::size_t phoneValidationLimit = defaultPhoneValidationLimit);

    [[nodiscard]] std::vector<DataDetectorResult> results(std::string_view text) const override;

    /// The country of the default locale, else "US".
    [[nodiscard]] static std::string defaultPhoneRegion();

private:
    std::uint64_t enabledTypes_;
    std::string phoneRegion_;
    std::size_t phoneValidationLimit_;
    PatternMatcher webLinks_;
    PatternMatcher wwwHosts_;
    PatternMatcher emails_;
    PatternMatcher dates_;
    PatternMatcher addresses_;
};

} // namespace Platform::DataDetection
