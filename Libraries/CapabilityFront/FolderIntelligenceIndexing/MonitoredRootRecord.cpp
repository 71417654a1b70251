/*
 * Builds the value of one monitored root and compares two of them. All four fields take part, the
 * rescan flag and first-indexed date included, so a record no longer equals its earlier self once
 * the root is marked for rescan.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/MonitoredRootRecord.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace CapabilityFront {

MonitoredRootRecord::MonitoredRootRecord(std::string path, bool isEnabled, bool needsRescan,
                                         std::optional<Platform::Foundation::Date> firstIndexedAt)
    : path_(std::move(path)), isEnabled_(isEnabled), needsRescan_(needsRescan),
      firstIndexedAt_(std::move(firstIndexedAt)) {}

bool operator==(const MonitoredRootRecord& a, const MonitoredRootRecord& b) {
    using Platform::Foundation::valuesEqual;
    return valuesEqual(a.path_, b.path_) && valuesEqual(a.isEnabled_, b.isEnabled_) &&
           valuesEqual(a.needsRescan_, b.needsRescan_) && valuesEqual(a.firstIndexedAt_, b.firstIndexedAt_);
}

} // namespace CapabilityFront
