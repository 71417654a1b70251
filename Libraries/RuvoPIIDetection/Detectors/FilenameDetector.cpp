#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>

#include <RuvoPIIDetection/Detectors/KnownFileExtensions.hpp>

#include <string>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace RuvoPIIDetection {
namespace {

constexpr bool isNameUnit(char16_t unit) {
    return StartTests::isASCIIWord(unit) || unit == u'-' || unit == u'(' || unit == u')' || unit == u'[' ||
           unit == u']';
}

/// `\w` outside ASCII, as ICU defines it.
bool isWordScalar(UChar32 scalar) {
    return u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC) ||
           (U_GET_GC_MASK(scalar) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0 || scalar == 0x200C ||
           scalar == 0x200D;
}

/// The start of a bare name: a name character after none of `\w/@.-`, in a run of name characters that ends at a
/// dot.
bool startsBareName(std::u16string_view units, std::size_t position) {
    if (position >= units.size() || (units[position] < 0x80 && !isNameUnit(units[position]))) {
        return false;
    }
    if (position > 0) {
        const char16_t before = units[position - 1];
        if (before < 0x80 && (StartTests::isASCIIWord(before) || before == u'/' || before == u'@' || before == u'.' ||
                              before == u'-')) {
            return false;
        }
        std::size_t start = position;
        UChar32 scalar = 0;
        U16_PREV(units.data(), 0, start, scalar);
        if (before >= 0x80 && isWordScalar(scalar)) {
            return false;
        }
    }
    for (std::size_t end = position; end < units.size();) {
        if (units[end] < 0x80) {
            if (!isNameUnit(units[end])) {
                return units[end] == u'.';
            }
            ++end;
            continue;
        }
        UChar32 scalar = 0;
        U16_NEXT(units.data(), end, units.size(), scalar);
        if (!isWordScalar(scalar)) {
            return false;
        }
    }
    return false;
}

std::vector<PatternSource> namePatterns() {
    const std::string& extensions = KnownFileExtensions::alternation();
    // An extension matched without case spans the whole run of word characters after its dot (it is followed by a
    // quote or by no word character), and that run has 2 to 13 characters: every extension has 2 to 13 letters and
    // none is the case folding of one character ("ſ" is "s", a ligature such as "ﬁ" is "fi"). The look-ahead says
    // so first, so that a dot followed by anything else is passed over without trying each extension in turn.
    return {
        {"[\"\u201C\u00AB'][^\"\u201C\u201D\u00AB\u00BB'\\n]{1,120}\\.(?=\\w{2,13}[\"\u201D\u00BB'])(?:" + extensions +
         ")[\"\u201D\u00BB']"},
        {R"((?<![\w/@.\-])[\w\-()\[\]]+(?:\.[\w\-]+)*\.(?=\w{2,13}(?![\w/]))(?:)" + extensions + R"()(?![\w/]))",
         startsBareName,
         FirstUnits{.ascii = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-()[]",
                    .startsWord = true}},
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
