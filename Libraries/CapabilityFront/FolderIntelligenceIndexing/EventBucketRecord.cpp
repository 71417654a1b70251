/*
 * Holds the stored form of a bucket, keyed by folder id where EventBucketDelta uses a path, and
 * compares all four fields.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/EventBucketRecord.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace CapabilityFront {

// The size change is signed and independent of bytesWritten: rewriting a 100-byte file as 40 bytes
// counts 40 written but a change of -60.
EventBucketRecord::EventBucketRecord(std::int64_t folderID, std::int64_t bucketEpoch, EventCounters counters,
                                     std::int64_t sizeDeltaBytes)
    : folderID_(folderID), bucketEpoch_(bucketEpoch), counters_(std::move(counters)), sizeDeltaBytes_(sizeDeltaBytes) {}

bool operator==(const EventBucketRecord& a, const EventBucketRecord& b) {
    using Platform::Foundation::valuesEqual;
    return valuesEqual(a.folderID_, b.folderID_) && valuesEqual(a.bucketEpoch_, b.bucketEpoch_) &&
           valuesEqual(a.counters_, b.counters_) && valuesEqual(a.sizeDeltaBytes_, b.sizeDeltaBytes_);
}

} // namespace CapabilityFront
