#pragma once

#include <RuvoPIIDetection/PIIType.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace RuvoPIIDetection {

/// A half-open range [lowerBound, upperBound) of offsets into a text's UTF-8 bytes.
struct TextRange {
    std::size_t lowerBound = 0;
    std::size_t upperBound = 0;

    [[nodiscard]] std::size_t length() const { return upperBound - lowerBound; }
    [[nodiscard]] bool empty() const { return lowerBound == upperBound; }
    /// True when the two share at least one offset; ranges that only touch do not overlap.
    [[nodiscard]] bool overlaps(const TextRange& other) const {
        return lowerBound < other.upperBound && other.lowerBound < upperBound;
    }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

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
