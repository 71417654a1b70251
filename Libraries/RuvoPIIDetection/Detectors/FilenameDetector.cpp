#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>

#include <RuvoPIIDetection/Detectors/KnownFileExtensions.hpp>

#include <string>

namespace RuvoPIIDetection {
namespace {

std::vector<std::string> namePatterns() {
    const std::string& extensions = KnownFileExtensions::alternation();
    // An extension matched without case spans the whole run of word characters after its dot (it is followed by a
    // quote or by no word character), and that run has 2 to 13 characters: every extension has 2 to 13 letters and
    // none is the case folding of one character ("ſ" is "s", a ligature such as "ﬁ" is "fi"). The look-ahead says
    // so first, so that a dot followed by anything else is passed over without trying each extension in turn.
    return {
        "[\"\u201C\u00AB'][^\"\u201C\u201D\u00AB\u00BB'\\n]{1,120}\\.(?=\\w{2,13}[\"\u201D\u00BB'])(?:" +
            extensions + ")[\"\u201D\u00BB']",
        R"((?<![\w/@.\-])[\w\-()\[\]]+(?:\.[\w\-]+)*\.(?=\w{2,13}(?![\w/]))(?:)" + extensions + R"()(?![\w/]))",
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
