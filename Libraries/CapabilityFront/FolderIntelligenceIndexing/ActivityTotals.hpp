#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace CapabilityFront {

/// A closed range of whole days before now, both ends included: 0...6.
struct DayRange {
    std::ptrdiff_t lower = 0;
    std::ptrdiff_t upper = 0;

    friend bool operator==(const DayRange&, const DayRange&) = default;
};

/// A half-open range of whole days before now: 0 to 7 holds days 0...6.
struct DayWindow {
    std::ptrdiff_t lowerBound = 0;
    std::ptrdiff_t upperBound = 0;

    /// The closed form: 0 to 7 gives 0...6.
    [[nodiscard]] constexpr DayRange closed() const { return {lowerBound, upperBound - 1}; }

    friend bool operator==(const DayWindow&, const DayWindow&) = default;
};

/// The bucket epochs a day window takes: at or after `start` and before `end`.
struct BucketEpochRange {
    std::int64_t start = 0;
    std::int64_t end = 0;

    friend bool operator==(const BucketEpochRange&, const BucketEpochRange&) = default;
};

/// Activity summed over a window of days.
class ActivityTotals {
public:
    ActivityTotals(DayRange daysAgo, std::int64_t events, std::int64_t writes, std::int64_t deletes,
                   std::int64_t bytesWritten);

    /// The three windows of the folder answers, 0 to 7, 7 to 30 and 30 to 91 days, made once.
    [[nodiscard]] static const std::array<DayWindow, 3>& standardWindows();

    /// The buckets of `window` at `nowSeconds` (whole seconds since 1970): from now − upper × 86400 up to
    /// now − lower × 86400; a window starting today has no upper limit, so buckets after now count in it.
    [[nodiscard]] static BucketEpochRange bucketRange(DayWindow window, std::int64_t nowSeconds);

    [[nodiscard]] const DayRange& daysAgo() const { return daysAgo_; }
    [[nodiscard]] std::int64_t events() const { return events_; }
    [[nodiscard]] std::int64_t writes() const { return writes_; }
    [[nodiscard]] std::int64_t deletes() const { return deletes_; }
    [[nodiscard]] std::int64_t bytesWritten() const { return bytesWritten_; }

    friend bool operator==(const ActivityTotals&, const ActivityTotals&) = default;

private:
    DayRange daysAgo_;
    std::int64_t events_;
    std::int64_t writes_;
    std::int64_t deletes_;
    std::int64_t bytesWritten_;
};

} // namespace CapabilityFront
