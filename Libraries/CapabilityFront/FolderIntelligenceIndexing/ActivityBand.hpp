#pragma once

#include <cstdint>
#include <optional>

namespace CapabilityFront {

/// The age bands of banded activity, youngest first.
enum class ActivityBand { last6h, sixHoursToOneDay, oneToThreeDays, threeToSevenDays, older };

/// The band of a bucket `age` seconds old (now minus its event time): under 21600, 86400, 259200 and 604800 s,
/// else `older`; none for a bucket after now.
[[nodiscard]] constexpr std::optional<ActivityBand> activityBand(std::int64_t age) {
    if (age < 0) {
        return std::nullopt;
    }
    if (age < 21600) {
        return ActivityBand::last6h;
    }
    if (age < 86400) {
        return ActivityBand::sixHoursToOneDay;
    }
    if (age < 259200) {
        return ActivityBand::oneToThreeDays;
    }
    if (age < 604800) {
        return ActivityBand::threeToSevenDays;
    }
    return ActivityBand::older;
}

/// The UTC calendar day of a bucket: its event time over 86400 in integer arithmetic.
[[nodiscard]] constexpr std::int64_t calendarDay(std::int64_t eventTime) {
    return eventTime / 86400;
}

} // namespace CapabilityFront
