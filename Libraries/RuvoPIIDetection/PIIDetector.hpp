#pragma once

#include <RuvoPIIDetection/PIIMatch.hpp>
#include <RuvoPIIDetection/PIIType.hpp>

#include <string_view>
#include <vector>

namespace RuvoPIIDetection {

/// A detector of personal data. Detectors are immutable once made and shared by `std::shared_ptr`, so `detect` may
/// run on several threads at once. It never fails: every match lies inside the text on grapheme boundaries, its
/// `matchedText` is the text of its range and its `detectorName` the detector's `name`.
class PIIDetector {
public:
    virtual ~PIIDetector() = default;

    [[nodiscard]] virtual std::string_view name() const = 0;
    /// The kinds the detector can report; it describes the detector and selects nothing.
    [[nodiscard]] virtual std::vector<PIIType> detectedTypes() const = 0;
    /// The findings in `text`, in the detector's own order; they may overlap.
    [[nodiscard]] virtual std::vector<PIIMatch> detect(std::string_view text) const = 0;
};

} // namespace RuvoPIIDetection
