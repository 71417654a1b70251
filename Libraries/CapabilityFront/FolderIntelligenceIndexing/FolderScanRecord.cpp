/*
 * Packs the measurements of one folder level into a value and compares two such values. The
 * constructor takes over the path, histogram and byte map by moving them, and derives nothing from
 * them. Totals, largest size and histogram therefore agree only if the code that measured them
 * made them agree.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/FolderScanRecord.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace CapabilityFront {

// Counts and sizes are adjacent integers that convert into one another silently, so a swapped pair
// compiles. The optional on-disk size sits between the logical total and the largest file size.
FolderScanRecord::FolderScanRecord(std::string path, std::ptrdiff_t directFileCount, std::ptrdiff_t subdirectoryCount,
                                   std::int64_t totalSizeBytes, std::optional<std::int64_t> onDiskSizeBytes,
                                   std::int64_t largestFileSizeBytes,
                                   std::optional<Platform::Foundation::Date> newestChildModifiedAt,
                                   std::optional<Platform::Foundation::Date> oldestChildModifiedAt,
                                   std::optional<Platform::Foundation::Date> createdAt,
                                   std::optional<Platform::Foundation::Date> modifiedAt,
                                   ExtensionHistogram extensionHistogram,
                                   std::optional<std::map<ExtensionBucket, std::int64_t>> extensionBytes)
    : path_(std::move(path)), directFileCount_(directFileCount), subdirectoryCount_(subdirectoryCount),
      totalSizeBytes_(totalSizeBytes), onDiskSizeBytes_(std::move(onDiskSizeBytes)),
      largestFileSizeBytes_(largestFileSizeBytes), newestChildModifiedAt_(std::move(newestChildModifiedAt)),
      oldestChildModifiedAt_(std::move(oldestChildModifiedAt)), createdAt_(std::move(createdAt)),
      modifiedAt_(std::move(modifiedAt)), extensionHistogram_(std::move(extensionHistogram)),
      extensionBytes_(std::move(extensionBytes)) {}

// Both sizes are compared, not just the user-facing one. Records with logical totals of 100 and
// 200 and an on-disk size of 4096 each report 4096 from userFacingSizeBytes(), yet are unequal.
bool operator==(const FolderScanRecord& a, const FolderScanRecord& b) {
    using Platform::Foundation::valuesEqual;
    // The cheap path and number checks come first, leaving the histogram and the byte map for
    // records that match so far.
    return valuesEqual(a.path_, b.path_) && valuesEqual(a.directFileCount_, b.directFileCount_) &&
           valuesEqual(a.subdirectoryCount_, b.subdirectoryCount_) &&
           valuesEqual(a.totalSizeBytes_, b.totalSizeBytes_) && valuesEqual(a.onDiskSizeBytes_, b.onDiskSizeBytes_) &&
           valuesEqual(a.largestFileSizeBytes_, b.largestFileSizeBytes_) &&
           valuesEqual(a.newestChildModifiedAt_, b.newestChildModifiedAt_) &&
           valuesEqual(a.oldestChildModifiedAt_, b.oldestChildModifiedAt_) && valuesEqual(a.createdAt_, b.createdAt_) &&
           valuesEqual(a.modifiedAt_, b.modifiedAt_) && valuesEqual(a.extensionHistogram_, b.extensionHistogram_) &&
           valuesEqual(a.extensionBytes_, b.extensionBytes_);
}

} // namespace CapabilityFront
