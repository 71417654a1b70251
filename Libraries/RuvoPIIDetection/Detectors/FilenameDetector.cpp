#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>

#include <RuvoPIIDetection/Detectors/KnownFileExtensions.hpp>

#include <string>

namespace RuvoPIIDetection {
namespace {

std::vector<std::string> namePatterns() {
    const std::string& extensions = KnownFileExtensions::alternation();
    return {
        "[\"\u201C\u00AB'][^\"\u201C\u201D\u00AB\u00BB'\\n]{1,120}\\.(?:" + extensions + ")[\"\u201D\u00BB']",
        R"((?<![\w/@.\-])[\w\-()\[\]]+(?:\.[\w\-]+)*\.(?:)" + extensions + R"()(?![\w/]))",
    };
}

} // namespace

FilenameDetector::FilenameDetector() : names_(namePatterns(), PatternMatcher::Options::caseInsensitive) {}

std::vector<PIIMatch> FilenameDetector::detect(std::string_view text) const {
    if (text.empty()) {
        return {};
    }
    return names_.scan(text, PIIType::filename, name());
}

} // namespace RuvoPIIDetection
