#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace CapabilityFront {

/// The mix of events of an anchor over its held buckets not after now; folded lifetime counters do not count.
class AnchorEventMix {
public:
    AnchorEventMix(std::int64_t events, std::int64_t renames, std::int64_t bytesWritten, std::int64_t writeBuckets,
                   std::int64_t zeroByteWriteBuckets);

    /// Summed events of the anchor folders' held buckets.
    [[nodiscard]] std::int64_t events() const { return events_; }
    [[nodiscard]] std::int64_t renames() const { return renames_; }
    [[nodiscard]] std::int64_t bytesWritten() const { return bytesWritten_; }
    /// Bucket times at which the anchor's folders together had a write.
    [[nodiscard]] std::int64_t writeBuckets() const { return writeBuckets_; }
    /// Those of the write bucket times whose written bytes summed to 0.
    [[nodiscard]] std::int64_t zeroByteWriteBuckets() const { return zeroByteWriteBuckets_; }

    friend bool operator==(const AnchorEventMix& a, const AnchorEventMix& b);

private:
    std::int64_t events_;
    std::int64_t renames_;
    std::int64_t bytesWritten_;
    std::int64_t writeBuckets_;
    std::int64_t zeroByteWriteBuckets_;
};

} // namespace CapabilityFront
