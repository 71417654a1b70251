/*
 * Assembles a stored folder row from its scan result, counters and timestamps, and compares two
 * rows over all of those parts.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/FolderRecord.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace CapabilityFront {

// The parameter order differs from the field order: anchorPath comes fourth but is initialised
// last, and lifetimeSizeDeltaBytes comes last but is initialised right after the counters. Check
// against this signature, not the field list, when adding an argument.
FolderRecord::FolderRecord(std::int64_t id, std::optional<std::int64_t> parentID, FolderScanRecord scan,
                           std::string anchorPath, EventCounters lifetimeCounters,
                           std::optional<std::int64_t> firstEventAt, std::optional<std::int64_t> lastEventAt,
                           std::optional<Platform::Foundation::Date> lastScannedAt, std::int64_t lifetimeSizeDeltaBytes)
    : id_(id), parentID_(std::move(parentID)), scan_(std::move(scan)), lifetimeCounters_(std::move(lifetimeCounters)),
      lifetimeSizeDeltaBytes_(lifetimeSizeDeltaBytes), firstEventAt_(std::move(firstEventAt)),
      lastEventAt_(std::move(lastEventAt)), lastScannedAt_(std::move(lastScannedAt)),
      anchorPath_(std::move(anchorPath)) {}

// Identity counts too, so two rows with the same scan but ids 1 and 2 are unequal; compare scan()
// to ask only about the disk contents.
bool operator==(const FolderRecord& a, const FolderRecord& b) {
    using Platform::Foundation::valuesEqual;
    return valuesEqual(a.id_, b.id_) && valuesEqual(a.parentID_, b.parentID_) && valuesEqual(a.scan_, b.scan_) &&
           valuesEqual(a.lifetimeCounters_, b.lifetimeCounters_) &&
           valuesEqual(a.lifetimeSizeDeltaBytes_, b.lifetimeSizeDeltaBytes_) &&
           valuesEqual(a.firstEventAt_, b.firstEventAt_) && valuesEqual(a.lastEventAt_, b.lastEventAt_) &&
           valuesEqual(a.lastScannedAt_, b.lastScannedAt_) && valuesEqual(a.anchorPath_, b.anchorPath_);
}

} // namespace CapabilityFront
