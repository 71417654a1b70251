#include <FolderInsightServiceAPI/IndexOverview.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

IndexOverview::IndexOverview(std::optional<Platform::Foundation::Date> observedSince, std::int64_t coveredSizeBytes,
                             std::ptrdiff_t coveredFileCount, std::int64_t uncountedSizeBytes, bool hasLineage,
                             std::vector<OverviewFolder> folders, std::vector<OverviewParent> parents)
    : observedSince_(std::move(observedSince)), coveredSizeBytes_(coveredSizeBytes),
      coveredFileCount_(coveredFileCount), uncountedSizeBytes_(uncountedSizeBytes), hasLineage_(hasLineage),
      folders_(std::move(folders)), parents_(std::move(parents)) {}

bool operator==(const IndexOverview& a, const IndexOverview& b) {
    return detail::same(a.observedSince_, b.observedSince_) && detail::same(a.coveredSizeBytes_, b.coveredSizeBytes_) &&
           detail::same(a.coveredFileCount_, b.coveredFileCount_) &&
           detail::same(a.uncountedSizeBytes_, b.uncountedSizeBytes_) && detail::same(a.hasLineage_, b.hasLineage_) &&
           detail::same(a.folders_, b.folders_) && detail::same(a.parents_, b.parents_);
}

} // namespace FolderInsightServiceAPI
