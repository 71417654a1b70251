/*
 * Scales the seconds between two dates to whole milliseconds: 1.2345 s gives 1234, -1.2345 s gives
 * -1234.
 */
#include <RuvoFoundationExtensions/DateDuration.hpp>

#include <RuvoFoundationExtensions/TimeIntervalUnits.hpp>

namespace RuvoFoundationExtensions {

std::int64_t duration(const Platform::Foundation::Date& from, const Platform::Foundation::Date& to) {
    return truncatedToInt64(to.timeIntervalSince(from) * 1000);
}

} // namespace RuvoFoundationExtensions
