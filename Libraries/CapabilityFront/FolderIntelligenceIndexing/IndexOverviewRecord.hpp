#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/AnchorOverviewRecord.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The whole index as one list of anchors, largest first, ties by anchor path.
class IndexOverviewRecord {
public:
    IndexOverviewRecord(std::vector<AnchorOverviewRecord> anchors, bool hasPredictionOfModel);

    [[nodiscard]] const std::vector<AnchorOverviewRecord>& anchors() const { return anchors_; }
    /// At least one stored prediction of the model asked about exists.
    [[nodiscard]] bool hasPredictionOfModel() const { return hasPredictionOfModel_; }

    friend bool operator==(const IndexOverviewRecord& a, const IndexOverviewRecord& b);

private:
    std::vector<AnchorOverviewRecord> anchors_;
    bool hasPredictionOfModel_;
};

} // namespace CapabilityFront
