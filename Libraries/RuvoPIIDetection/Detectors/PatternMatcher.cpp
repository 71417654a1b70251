/*
 * Turns the ranges found by the inherited pattern list into findings that carry a type, the
 * matched text and a detector name.
 */
#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>

#include <string>

namespace RuvoPIIDetection {

std::vector<PIIMatch> PatternMatcher::scan(const ScanText& text, PIIType type, std::string_view detectorName) const {
    std::vector<PIIMatch> hits;
    for (const TextRange& range : ranges(text)) {
        hits.push_back({type, range, std::string(text.slice(range)), std::string(detectorName)});
    }
    return hits;
}

// The temporary ScanText lives until the inner call returns.
std::vector<PIIMatch> PatternMatcher::scan(std::string_view text, PIIType type, std::string_view detectorName) const {
    return scan(ScanText(text), type, detectorName);
}

} // namespace RuvoPIIDetection
