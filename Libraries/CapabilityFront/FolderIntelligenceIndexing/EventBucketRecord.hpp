#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/EventCounters.hpp>

#include <cstddef>
#include <cstdint>

namespace CapabilityFront {

/// One stored six-hour bucket of one folder; the pair of folder and bucket is unique.
class EventBucketRecord {
public:
    EventBucketRecord(std::int64_t folderID, std::int64_t bucketEpoch, EventCounters counters,
                      std::int64_t sizeDeltaBytes);

    [[nodiscard]] std::int64_t folderID() const { return folderID_; }
    [[nodiscard]] std::int64_t bucketEpoch() const { return bucketEpoch_; }
    [[nodiscard]] const EventCounters& counters() const { return counters_; }
    /// Net change of the folder's apparent size recorded in this bucket.
    [[nodiscard]] std::int64_t sizeDeltaBytes() const { return sizeDeltaBytes_; }

    friend bool operator==(const EventBucketRecord& a, const EventBucketRecord& b);

private:
    std::int64_t folderID_;
    std::int64_t bucketEpoch_;
    EventCounters counters_;
    std::int64_t sizeDeltaBytes_;
};

} // namespace CapabilityFront
