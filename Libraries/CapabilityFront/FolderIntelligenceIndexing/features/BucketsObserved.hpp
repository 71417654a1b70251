#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>

namespace CapabilityFront {

/// How many six-hour buckets each activity band spans; the per-bucket features divide by these counts.
struct BucketsObserved {
    std::int64_t last6h = 1;
    std::int64_t sixHoursToOneDay = 3;
    std::int64_t oneToThreeDays = 8;
    std::int64_t threeToSevenDays = 16;
    /// Whole buckets between the tracking origin plus seven days and now; 0 without an origin or when negative.
    std::int64_t older = 0;

    BucketsObserved() = default;
    BucketsObserved(std::int64_t last6h, std::int64_t sixHoursToOneDay, std::int64_t oneToThreeDays,
                    std::int64_t threeToSevenDays, std::int64_t older)
        : last6h(last6h), sixHoursToOneDay(sixHoursToOneDay), oneToThreeDays(oneToThreeDays),
          threeToSevenDays(threeToSevenDays), older(older) {}
    BucketsObserved(Platform::Foundation::Date now, std::optional<Platform::Foundation::Date> trackingOrigin);

    friend bool operator==(const BucketsObserved&, const BucketsObserved&) = default;
};

} // namespace CapabilityFront
