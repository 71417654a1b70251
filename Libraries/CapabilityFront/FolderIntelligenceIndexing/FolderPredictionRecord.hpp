#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace CapabilityFront {

/// One model's stored prediction for one folder.
class FolderPredictionRecord {
public:
    FolderPredictionRecord(std::string folderPath, std::string modelID, std::string modelVersion, std::string payload,
                           Platform::Foundation::Date computedAt);

    [[nodiscard]] const std::string& folderPath() const { return folderPath_; }
    /// At most one prediction per model and folder.
    [[nodiscard]] const std::string& modelID() const { return modelID_; }
    [[nodiscard]] const std::string& modelVersion() const { return modelVersion_; }
    /// The model output as JSON text.
    [[nodiscard]] const std::string& payload() const { return payload_; }
    [[nodiscard]] const Platform::Foundation::Date& computedAt() const { return computedAt_; }

    friend bool operator==(const FolderPredictionRecord& a, const FolderPredictionRecord& b);

private:
    std::string folderPath_;
    std::string modelID_;
    std::string modelVersion_;
    std::string payload_;
    Platform::Foundation::Date computedAt_;
};

} // namespace CapabilityFront
