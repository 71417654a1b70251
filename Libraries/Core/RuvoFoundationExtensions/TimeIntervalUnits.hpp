#pragma once

#include <cstdint>

namespace RuvoFoundationExtensions {

/// Whole units as a time interval in seconds (the platform's floating-point interval). The integer product is formed
/// first; a product beyond the 64-bit range is formed in floating point instead.
struct TimeInterval {
    [[nodiscard]] static double seconds(std::int64_t count);
    [[nodiscard]] static double minutes(std::int64_t count);
    [[nodiscard]] static double hours(std::int64_t count);
    [[nodiscard]] static double days(std::int64_t count);
};

/// Whole days in an interval of `seconds`, truncated toward zero; saturates beyond the 64-bit range, 0 for NaN.
[[nodiscard]] std::int64_t days(double seconds);

/// `value` truncated toward zero into a signed 64-bit integer; saturates beyond the range, 0 for NaN.
[[nodiscard]] std::int64_t truncatedToInt64(double value);

} // namespace RuvoFoundationExtensions
