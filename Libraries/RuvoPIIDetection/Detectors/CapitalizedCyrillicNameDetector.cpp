/*
 * Finds likely names with one case-sensitive pattern run over the text.
 */
#include <RuvoPIIDetection/Detectors/CapitalizedCyrillicNameDetector.hpp>

namespace RuvoPIIDetection {

// The look-behind keeps out a word that opens the text or directly follows a full stop and space.
// Case must count, or lowercase words would match too.
CapitalizedCyrillicNameDetector::CapitalizedCyrillicNameDetector()
    : names_({"(?<=[\\p{L}\\p{N},] )[\u0410-\u042F\u0406\u0407\u0404\u0490\u0401][\u0430-\u044F\u0456\u0457\u0454"
              "\u0491\u0451'\u2019\\-]+(?: [\u0410-\u042F\u0406\u0407\u0404\u0490\u0401][\u0430-\u044F\u0456\u0457"
              "\u0454\u0491\u0451'\u2019\\-]+)*"},
             PatternMatcher::Options::none) {}

std::vector<PIIMatch> CapitalizedCyrillicNameDetector::detect(std::string_view text) const {
    if (text.empty()) {
        return {};
    }
    return names_.scan(text, PIIType::properName, name());
}

} // namespace RuvoPIIDetection
