/*
 * Builds and compares IndexOverview values. The folder and parent lists are moved in whole, and
 * equality covers them together with the totals and flags.
 */
#include <FolderInsightServiceAPI/IndexOverview.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// Does not sort folders: sizes passed as 40, 90 stay 40, 90, so the caller must supply the
// largest-first order that folders() promises. The totals are not derived from the list either.
IndexOverview::IndexOverview(std::optional<Platform::Foundation::Date> observedSince, std::int64_t coveredSizeBytes,
                             std::ptrdiff_t coveredFileCount, std::int64_t uncountedSizeBytes, bool hasLineage,
                             std::vector<OverviewFolder> folders, std::vector<OverviewParent> parents)
    : observedSince_(std::move(observedSince)), coveredSizeBytes_(coveredSizeBytes),
      coveredFileCount_(coveredFileCount), uncountedSizeBytes_(uncountedSizeBytes), hasLineage_(hasLineage),
      folders_(std::move(folders)), parents_(std::move(parents)) {}

// The lists come last, so a difference in a total or flag ends the comparison before they are
// walked.
bool operator==(const IndexOverview& a, const IndexOverview& b) {
    return Platform::Foundation::valuesEqual(a.observedSince_, b.observedSince_) &&
           Platform::Foundation::valuesEqual(a.coveredSizeBytes_, b.coveredSizeBytes_) &&
           Platform::Foundation::valuesEqual(a.coveredFileCount_, b.coveredFileCount_) &&
           Platform::Foundation::valuesEqual(a.uncountedSizeBytes_, b.uncountedSizeBytes_) &&
           Platform::Foundation::valuesEqual(a.hasLineage_, b.hasLineage_) &&
           Platform::Foundation::valuesEqual(a.folders_, b.folders_) &&
           Platform::Foundation::valuesEqual(a.parents_, b.parents_);
}

} // namespace FolderInsightServiceAPI
