/*
 * Builds and compares one window of activity totals, storing the sums as they are given.
 */
#include <FolderInsightServiceAPI/ActivityWindow.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// Nothing checks the range, so the caller must keep its lower end at or below the upper. Both ends
// count: {0, 6} spans seven days.
ActivityWindow::ActivityWindow(DayRange daysAgo, std::int64_t events, std::int64_t writes, std::int64_t deletes,
                               std::int64_t bytesWritten)
    : daysAgo_(daysAgo), events_(events), writes_(writes), deletes_(deletes), bytesWritten_(bytesWritten) {}

bool operator==(const ActivityWindow& a, const ActivityWindow& b) {
    // The range is part of the value, so equal totals over different days stay unequal.
    return Platform::Foundation::valuesEqual(a.daysAgo_, b.daysAgo_) &&
           Platform::Foundation::valuesEqual(a.events_, b.events_) &&
           Platform::Foundation::valuesEqual(a.writes_, b.writes_) &&
           Platform::Foundation::valuesEqual(a.deletes_, b.deletes_) &&
           Platform::Foundation::valuesEqual(a.bytesWritten_, b.bytesWritten_);
}

} // namespace FolderInsightServiceAPI
