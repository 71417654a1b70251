#pragma once

#include <Platform/DataDetection/TextRange.hpp>
#include <RuvoPIIDetection/PIIType.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace RuvoPIIDetection {

using Platform::DataDetection::TextRange;

/// One finding in one text. Its range begins and ends on grapheme-cluster boundaries of the analysed text.
///
/// Equality compares all four fields; the ordering operators compare the starts of the ranges alone, so two
/// matches starting at the same offset are neither less nor greater than each other even when they are unequal.
/// That is why there is no `<=>`: a defaulted one would disagree with `==`.
struct PIIMatch {
    PIIType type = PIIType::email;
    TextRange range;
    /// The text that `range` covers.
    std::string matchedText;
    /// The `name` of the detector that found it.
    std::string detectorName;

    friend bool operator==(const PIIMatch& a, const PIIMatch& b);
    friend bool operator<(const PIIMatch& a, const PIIMatch& b) { return a.range.lowerBound < b.range.lowerBound; }
    friend bool operator<=(const PIIMatch& a, const PIIMatch& b) { return a.range.lowerBound <= b.range.lowerBound; }
    friend bool operator>(const PIIMatch& a, const PIIMatch& b) { return a.range.lowerBound > b.range.lowerBound; }
    friend bool operator>=(const PIIMatch& a, const PIIMatch& b) { return a.range.lowerBound >= b.range.lowerBound; }
};

} // namespace RuvoPIIDetection

template <> struct std::hash<RuvoPIIDetection::PIIMatch> {
    std::size_t operator()(const RuvoPIIDetection::PIIMatch& match) const noexcept;
};
