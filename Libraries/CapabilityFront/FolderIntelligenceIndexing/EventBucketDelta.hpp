#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/EventCounters.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace CapabilityFront {

/// Counters to add to one folder's bucket, from a journal poll.
class EventBucketDelta {
public:
    EventBucketDelta(std::string folderPath, std::int64_t bucketEpoch, EventCounters counters);

    /// Absolute path of the folder the events are attributed to.
    [[nodiscard]] const std::string& folderPath() const { return folderPath_; }
    /// The bucket the counters belong to.
    [[nodiscard]] std::int64_t bucketEpoch() const { return bucketEpoch_; }
    [[nodiscard]] const EventCounters& counters() const { return counters_; }

    friend bool operator==(const EventBucketDelta& a, const EventBucketDelta& b);

private:
    std::string folderPath_;
    std::int64_t bucketEpoch_;
    EventCounters counters_;
};

} // namespace CapabilityFront
