/*
 * Builds a prediction value by moving its strings and date into place, and compares two of them
 * field by field.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/FolderPredictionRecord.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace CapabilityFront {

FolderPredictionRecord::FolderPredictionRecord(std::string folderPath, std::string modelID, std::string modelVersion,
                                               std::string payload, Platform::Foundation::Date computedAt)
    : folderPath_(std::move(folderPath)), modelID_(std::move(modelID)), modelVersion_(std::move(modelVersion)),
      payload_(std::move(payload)), computedAt_(std::move(computedAt)) {}

// The computation date takes part, so the same payload computed at two different times gives
// unequal records. To ask only whether the output changed, compare the payloads instead.
bool operator==(const FolderPredictionRecord& a, const FolderPredictionRecord& b) {
    using Platform::Foundation::valuesEqual;
    return valuesEqual(a.folderPath_, b.folderPath_) && valuesEqual(a.modelID_, b.modelID_) &&
           valuesEqual(a.modelVersion_, b.modelVersion_) && valuesEqual(a.payload_, b.payload_) &&
           valuesEqual(a.computedAt_, b.computedAt_);
}

} // namespace CapabilityFront
