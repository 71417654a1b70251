/*
 * Pairs a folder path and a bucket start with the counters to add there, and compares such deltas
 * by value.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/EventBucketDelta.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace CapabilityFront {

// The epoch is stored without rounding, so pass one from eventBucketEpoch: second 50000 gives
// 50000 / 21600 = 2, hence 43200.
EventBucketDelta::EventBucketDelta(std::string folderPath, std::int64_t bucketEpoch, EventCounters counters)
    : folderPath_(std::move(folderPath)), bucketEpoch_(bucketEpoch), counters_(std::move(counters)) {}

bool operator==(const EventBucketDelta& a, const EventBucketDelta& b) {
    using Platform::Foundation::valuesEqual;
    return valuesEqual(a.folderPath_, b.folderPath_) && valuesEqual(a.bucketEpoch_, b.bucketEpoch_) &&
           valuesEqual(a.counters_, b.counters_);
}

} // namespace CapabilityFront
