/*
 * Converts counts of minutes, hours and days to seconds, and seconds back to whole days, keeping
 * out-of-range values defined in both directions.
 */
#include <RuvoFoundationExtensions/TimeIntervalUnits.hpp>

#include <cmath>
#include <limits>

namespace RuvoFoundationExtensions {
namespace {

double product(std::int64_t count, std::int64_t unit) {
    std::int64_t result = 0;
    // On overflow `result` holds a wrapped value, so the product is formed again from doubles, at
    // the cost of rounding.
    if (__builtin_mul_overflow(count, unit, &result)) {
        return static_cast<double>(count) * static_cast<double>(unit);
    }
    return static_cast<double>(result);
}

} // namespace

double TimeInterval::seconds(std::int64_t count) {
    return static_cast<double>(count);
}
double TimeInterval::minutes(std::int64_t count) {
    return product(count, 60);
}
double TimeInterval::hours(std::int64_t count) {
    return product(count, 3600);
}
double TimeInterval::days(std::int64_t count) {
    return product(count, 86400);
}

std::int64_t days(double seconds) {
    return truncatedToInt64(seconds / 60 / 60 / 24);
}

std::int64_t truncatedToInt64(double value) {
    // NaN fails both range checks below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exact as a double; every double below it converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Strictly less, because -2^63 itself fits and converts exactly.
    if (value < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

} // namespace RuvoFoundationExtensions
