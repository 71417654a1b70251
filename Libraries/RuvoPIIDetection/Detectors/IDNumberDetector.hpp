#pragma once

#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>

namespace RuvoPIIDetection {

/// Document numbers: up to three Latin letters and at least six digits, standing as a word of their own.
class IDNumberDetector final : public PIIDetector {
public:
    IDNumberDetector();

    [[nodiscard]] std::string_view name() const override { return "IDNumberDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override { return {PIIType::idNumber}; }
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

private:
    PatternMatcher numbers_;
};

} // namespace RuvoPIIDetection
