#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>

namespace RuvoPIIDetection {
namespace {

/// A letter or number after none of `\w.,`.
bool startsNumber(std::u16string_view units, std::size_t position) {
    const char16_t unit = StartTests::at(units, position);
    if (!StartTests::isDigitLike(unit) && !((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'))) {
        return false;
    }
    const char16_t before = position > 0 ? units[position - 1] : u' ';
    return !StartTests::isASCIIWord(before) && before != u'.' && before != u',';
}

} // namespace

IDNumberDetector::IDNumberDetector()
    : numbers_(std::vector<PatternSource>{{R"((?<![\w.,])[A-Za-z]{0,3}\d{6,}(?![\w]))", startsNumber,
                                                  FirstUnits{"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"}}},
               PatternMatcher::Options::none) {}

std::vector<PIIMatch> IDNumberDetector::detect(std::string_view text) const {
    if (text.empty()) {
        return {};
    }
    return numbers_.scan(text, PIIType::idNumber, name());
}

} // namespace RuvoPIIDetection
