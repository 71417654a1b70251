#pragma once

#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>

namespace RuvoPIIDetection {

/// File names with a known extension, quoted (quotes included) or bare; both patterns report, so a quoted name
/// that is also a bare name gives two overlapping hits.
class FilenameDetector final : public PIIDetector {
public:
    FilenameDetector();

    [[nodiscard]] std::string_view name() const override { return "FilenameDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override { return {PIIType::filename}; }
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

private:
    PatternMatcher names_;
};

} // namespace RuvoPIIDetection
