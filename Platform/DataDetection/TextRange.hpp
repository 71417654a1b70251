#pragma once

#include <cstddef>

namespace Platform::DataDetection {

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

} // namespace Platform::DataDetection
