/*
 * Builds and compares the overview value; the constructor takes over the anchors in the order
 * given, so the caller must have sorted them already.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/IndexOverviewRecord.hpp>

#include <utility>

namespace CapabilityFront {

IndexOverviewRecord::IndexOverviewRecord(std::vector<AnchorOverviewRecord> anchors, bool hasPredictionOfModel)
    : anchors_(std::move(anchors)), hasPredictionOfModel_(hasPredictionOfModel) {}

bool operator==(const IndexOverviewRecord& a, const IndexOverviewRecord& b) {
    return a.anchors_ == b.anchors_ && a.hasPredictionOfModel_ == b.hasPredictionOfModel_;
}

} // namespace CapabilityFront
