/*
 * Finds bank account numbers in two stages: a pattern proposes candidates by shape, and
 * hasValidCheckDigits keeps those whose check digits work out. The matched text still holds its
 * grouping spaces, which the check removes for itself. A candidate that fails is dropped whole;
 * detect does not retry a shorter part of it.
 */
#include <RuvoPIIDetection/Detectors/IBANDetector.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <string>

namespace RuvoPIIDetection {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

/// Two capital letters starting a word.
bool startsCountryCode(std::u16string_view units, std::size_t position) {
    const auto capital = [](char16_t unit) { return unit >= u'A' && unit <= u'Z'; };
    return capital(StartTests::at(units, position)) && capital(StartTests::at(units, position + 1)) &&
           StartTests::mayStartWord(units, position);
}

} // namespace

// The shape allows 12 to 35 characters without spaces: four at the front, two to seven groups of
// four and a tail of up to three. The length check in hasValidCheckDigits narrows that to 15 to
// 34.
IBANDetector::IBANDetector()
    : candidates_(
          std::vector<PatternSource>{
              {R"(\b[A-Z]{2}\d{2}(?: ?[A-Z0-9]{4}){2,7}(?: ?[A-Z0-9]{1,3})?\b)", startsCountryCode,
               FirstUnits{.ascii = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", .outsideASCII = false, .startsWord = true}}},
          PatternMatcher::Options::none) {}

std::vector<PIIMatch> IBANDetector::detect(std::string_view text) const {
    std::vector<PIIMatch> hits;
    if (text.empty()) {
        return hits;
    }
    for (auto& hit : candidates_.scan(text, PIIType::iban, name())) {
        if (hasValidCheckDigits(hit.matchedText)) {
            hits.push_back(std::move(hit));
        }
    }
    return hits;
}

bool IBANDetector::hasValidCheckDigits(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (const char byte : text) {
        if (byte != ' ') {
            compact.push_back(byte);
        }
    }
    // The characters are views into compact, which therefore has to outlive them. The lower length
    // limit also guarantees the four characters that the rotation moves.
    auto characters = Unicode::graphemes(compact);
    if (characters.size() < 15 || characters.size() > 34) {
        return false;
    }
    std::rotate(characters.begin(), characters.begin() + 4, characters.end());
    long long remainder = 0;
    for (const auto character : characters) {
        std::size_t offset = 0;
        const char32_t scalar = Unicode::detail::decodeScalar(character, offset);
        const bool single = offset == character.size();
        long long value = 0;
        if (const auto whole = single ? Unicode::wholeNumberValue(scalar) : std::nullopt) {
            value = *whole;
        } else if (single && scalar < 0x80) {
            // Maps 'A' (65) to 10 and 'Z' (90) to 35; a lower-case 'a' would give 42 and is
            // refused below.
            value = static_cast<long long>(scalar) - 55;
        } else {
            return false;
        }
        if (value < 0 || value > 35) {
            return false;
        }
        // Takes the remainder digit by digit, as the whole number would overflow. A letter adds
        // two decimal digits, hence the factor 100: remainder 5 followed by 'A' gives 510 % 97 =
        // 25.
        remainder = (remainder * (value < 10 ? 10 : 100) + value) % 97;
    }
    return remainder == 1;
}

} // namespace RuvoPIIDetection
