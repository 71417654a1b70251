/*
 * Reports document numbers by shape alone, with no checksum behind them. The pattern decides what
 * matches, and startsNumber is a cheap test of a start position that has to accept every place
 * where the pattern could match.
 */
#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>

namespace RuvoPIIDetection {
namespace {

/// At most three letters and six digits, after none of `\w.,`.
bool startsNumber(std::u16string_view units, std::size_t position) {
    const char16_t unit = StartTests::at(units, position);
    if (!StartTests::isDigitLike(unit) && !((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'))) {
        return false;
    }
    // At the start of the text a space stands in for the missing neighbour. Refusing "." and ","
    // keeps the digits after the point in "12.345678" from being reported.
    const char16_t before = position > 0 ? units[position - 1] : u' ';
    if (StartTests::isASCIIWord(before) || before == u'.' || before == u',') {
        return false;
    }
    // At most three ASCII letters, then six digits.
    std::size_t letters = 0;
    // Setting bit 0x20 folds 'A' to 'a'. Counting stops at four, which is enough to refuse
    // "ABCD123456".
    while (letters < 4 && StartTests::at(units, position + letters) < 0x80 &&
           ((StartTests::at(units, position + letters) | 0x20) >= u'a' &&
            (StartTests::at(units, position + letters) | 0x20) <= u'z')) {
        ++letters;
    }
    return letters <= 3 && StartTests::startsDigits(units, position + letters, 6);
}

} // namespace

IDNumberDetector::IDNumberDetector()
    : numbers_(
          std::vector<PatternSource>{
              {R"((?<![\w.,])[A-Za-z]{0,3}\d{6,}(?![\w]))", startsNumber,
               FirstUnits{.ascii = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
                          .outsideASCIIFrom = firstDigitOutsideASCII,
                          .startsWord = true}}},
          PatternMatcher::Options::none) {}

std::vector<PIIMatch> IDNumberDetector::detect(std::string_view text) const {
    if (text.empty()) {
        return {};
    }
    return numbers_.scan(text, PIIType::idNumber, name());
}

} // namespace RuvoPIIDetection
