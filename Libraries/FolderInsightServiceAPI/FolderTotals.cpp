#include <FolderInsightServiceAPI/FolderTotals.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

FolderTotals::FolderTotals(std::int64_t sizeBytes, std::optional<Platform::Foundation::Date> lastChangedAt)
    : sizeBytes_(sizeBytes), lastChangedAt_(std::move(lastChangedAt)) {}

bool operator==(const FolderTotals& a, const FolderTotals& b) {
    return detail::same(a.sizeBytes_, b.sizeBytes_) && detail::same(a.lastChangedAt_, b.lastChangedAt_);
}

} // namespace FolderInsightServiceAPI
