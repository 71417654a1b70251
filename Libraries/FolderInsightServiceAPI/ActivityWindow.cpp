#include <FolderInsightServiceAPI/ActivityWindow.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

ActivityWindow::ActivityWindow(DayRange daysAgo, std::int64_t events, std::int64_t writes, std::int64_t deletes,
                               std::int64_t bytesWritten)
    : daysAgo_(daysAgo), events_(events), writes_(writes), deletes_(deletes), bytesWritten_(bytesWritten) {}

bool operator==(const ActivityWindow& a, const ActivityWindow& b) {
    return detail::same(a.daysAgo_, b.daysAgo_) && detail::same(a.events_, b.events_) &&
           detail::same(a.writes_, b.writes_) && detail::same(a.deletes_, b.deletes_) &&
           detail::same(a.bytesWritten_, b.bytesWritten_);
}

} // namespace FolderInsightServiceAPI
