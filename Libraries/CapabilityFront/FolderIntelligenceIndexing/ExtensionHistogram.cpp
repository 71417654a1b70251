#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionHistogram.hpp>

#include <algorithm>
#include <numeric>

namespace CapabilityFront {

ExtensionHistogram::ExtensionHistogram(const std::map<ExtensionBucket, std::ptrdiff_t>& counts) {
    for (const auto& [bucket, count] : counts) {
        (*this)[bucket] = count;
    }
}

std::ptrdiff_t ExtensionHistogram::totalCount() const {
    return std::accumulate(counts_.begin(), counts_.end(), std::ptrdiff_t{0});
}

std::ptrdiff_t ExtensionHistogram::nonZeroBucketCount() const {
    return std::count_if(counts_.begin(), counts_.end(), [](std::ptrdiff_t count) { return count > 0; });
}

} // namespace CapabilityFront
