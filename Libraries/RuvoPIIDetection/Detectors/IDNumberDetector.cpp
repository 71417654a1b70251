#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>

namespace RuvoPIIDetection {

IDNumberDetector::IDNumberDetector()
    : numbers_({R"((?<![\w.,])[A-Za-z]{0,3}\d{6,}(?![\w]))"}, PatternMatcher::Options::none) {}

std::vector<PIIMatch> IDNumberDetector::detect(std::string_view text) const {
    if (text.empty()) {
        return {};
    }
    return numbers_.scan(text, PIIType::idNumber, name());
}

} // namespace RuvoPIIDetection
