/*
 * Stores the five figures of an event mix as given and compares two mixes field by field; all are
 * integers, so equality is exact.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/AnchorEventMix.hpp>

#include <utility>

namespace CapabilityFront {

// Nothing is checked here: the caller must keep zeroByteWriteBuckets, a subset count, no larger
// than writeBuckets.
AnchorEventMix::AnchorEventMix(std::int64_t events, std::int64_t renames, std::int64_t bytesWritten,
                               std::int64_t writeBuckets, std::int64_t zeroByteWriteBuckets)
    : events_(events), renames_(renames), bytesWritten_(bytesWritten), writeBuckets_(writeBuckets),
      zeroByteWriteBuckets_(zeroByteWriteBuckets) {}

bool operator==(const AnchorEventMix& a, const AnchorEventMix& b) {
    return a.events_ == b.events_ && a.renames_ == b.renames_ && a.bytesWritten_ == b.bytesWritten_ &&
           a.writeBuckets_ == b.writeBuckets_ && a.zeroByteWriteBuckets_ == b.zeroByteWriteBuckets_;
}

} // namespace CapabilityFront
