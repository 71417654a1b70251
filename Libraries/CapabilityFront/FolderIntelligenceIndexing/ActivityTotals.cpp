#include <CapabilityFront/FolderIntelligenceIndexing/ActivityTotals.hpp>

#include <limits>

namespace CapabilityFront {

namespace {

constexpr std::int64_t secondsPerDay = 86400;

} // namespace

ActivityTotals::ActivityTotals(DayRange daysAgo, std::int64_t events, std::int64_t writes, std::int64_t deletes,
                               std::int64_t bytesWritten)
    : daysAgo_(daysAgo), events_(events), writes_(writes), deletes_(deletes), bytesWritten_(bytesWritten) {}

const std::array<DayWindow, 3>& ActivityTotals::standardWindows() {
    static const std::array<DayWindow, 3> windows{{{0, 7}, {7, 30}, {30, 91}}};
    return windows;
}

BucketEpochRange ActivityTotals::bucketRange(DayWindow window, std::int64_t nowSeconds) {
    const std::int64_t start = nowSeconds - static_cast<std::int64_t>(window.upperBound) * secondsPerDay;
    const std::int64_t end = window.lowerBound == 0
                                 ? std::numeric_limits<std::int64_t>::max()
                                 : nowSeconds - static_cast<std::int64_t>(window.lowerBound) * secondsPerDay;
    return {start, end};
}

} // namespace CapabilityFront
