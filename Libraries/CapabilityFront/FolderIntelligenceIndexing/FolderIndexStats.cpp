/*
 * Turns fourteen separately gathered figures into one immutable-by-interface value and decides
 * when two such values match. The constructor only moves its arguments into the fields, with no
 * validation or computing, so whoever gathers the numbers answers for their consistency. Equality
 * then reads those same fields directly as a friend, which lets two snapshots be compared without
 * going through the getters.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexStats.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace CapabilityFront {

// Optionals arrive by value and are moved on, so a caller passing temporaries pays for no copy.
// The initialisers follow the declaration order of the fields, which is the order C++ runs them in
// whatever is written here.
FolderIndexStats::FolderIndexStats(std::ptrdiff_t folderRowCount, std::ptrdiff_t eventBucketRowCount,
                                   std::optional<Platform::Foundation::Date> oldestBucketAt,
                                   std::optional<Platform::Foundation::Date> newestBucketAt,
                                   std::ptrdiff_t foldersActiveLast24h, std::ptrdiff_t foldersActiveLast7d,
                                   std::ptrdiff_t foldersActiveLast91d, std::int64_t lifetimeEventsTotal,
                                   std::uint64_t databaseSizeBytes, std::uint64_t walSizeBytes,
                                   std::uint64_t freePageBytes,
                                   std::optional<Platform::Foundation::Date> lastFullScanAt,
                                   std::optional<Platform::Foundation::Date> lastJournalPollAt,
                                   std::optional<Platform::Foundation::Date> lastRetentionPruneAt)
    : folderRowCount_(folderRowCount), eventBucketRowCount_(eventBucketRowCount),
      oldestBucketAt_(std::move(oldestBucketAt)), newestBucketAt_(std::move(newestBucketAt)),
      foldersActiveLast24h_(foldersActiveLast24h), foldersActiveLast7d_(foldersActiveLast7d),
      foldersActiveLast91d_(foldersActiveLast91d), lifetimeEventsTotal_(lifetimeEventsTotal),
      databaseSizeBytes_(databaseSizeBytes), walSizeBytes_(walSizeBytes), freePageBytes_(freePageBytes),
      lastFullScanAt_(std::move(lastFullScanAt)), lastJournalPollAt_(std::move(lastJournalPollAt)),
      lastRetentionPruneAt_(std::move(lastRetentionPruneAt)) {}

// A new field has to be added to this chain by hand; until then two snapshots differing only in
// that field would compare equal.
bool operator==(const FolderIndexStats& a, const FolderIndexStats& b) {
    using Platform::Foundation::valuesEqual;
    // The chain stops at the first mismatch, so the plain row counts are settled before the dates
    // are looked at.
    return valuesEqual(a.folderRowCount_, b.folderRowCount_) &&
           valuesEqual(a.eventBucketRowCount_, b.eventBucketRowCount_) &&
           valuesEqual(a.oldestBucketAt_, b.oldestBucketAt_) && valuesEqual(a.newestBucketAt_, b.newestBucketAt_) &&
           valuesEqual(a.foldersActiveLast24h_, b.foldersActiveLast24h_) &&
           valuesEqual(a.foldersActiveLast7d_, b.foldersActiveLast7d_) &&
           valuesEqual(a.foldersActiveLast91d_, b.foldersActiveLast91d_) &&
           valuesEqual(a.lifetimeEventsTotal_, b.lifetimeEventsTotal_) &&
           valuesEqual(a.databaseSizeBytes_, b.databaseSizeBytes_) && valuesEqual(a.walSizeBytes_, b.walSizeBytes_) &&
           valuesEqual(a.freePageBytes_, b.freePageBytes_) && valuesEqual(a.lastFullScanAt_, b.lastFullScanAt_) &&
           valuesEqual(a.lastJournalPollAt_, b.lastJournalPollAt_) &&
           valuesEqual(a.lastRetentionPruneAt_, b.lastRetentionPruneAt_);
}

} // namespace CapabilityFront
