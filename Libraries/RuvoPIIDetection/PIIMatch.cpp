/*
 * Equality and hash cover the same fields, because equal matches must hash alike; a field added to
 * one belongs in the other as well, or unordered containers would stop finding equal matches.
 */
#include <RuvoPIIDetection/PIIMatch.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/ValueEquality.hpp>

namespace RuvoPIIDetection {

bool operator==(const PIIMatch& a, const PIIMatch& b) {
    using Platform::Foundation::valuesEqual;
    return a.type == b.type && a.range == b.range && valuesEqual(a.matchedText, b.matchedText) &&
           valuesEqual(a.detectorName, b.detectorName);
}

} // namespace RuvoPIIDetection

std::size_t std::hash<RuvoPIIDetection::PIIMatch>::operator()(const RuvoPIIDetection::PIIMatch& match) const noexcept {
    return Platform::Foundation::hashValues(match.type, match.range.lowerBound, match.range.upperBound,
                                            match.matchedText, match.detectorName);
}
