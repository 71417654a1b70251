#pragma once

#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>

namespace RuvoPIIDetection {

/// Runs of capitalised Cyrillic words in the middle of a sentence (after a letter, a number or a comma and one
/// space), reported as proper names whether or not they are names.
class CapitalizedCyrillicNameDetector final : public PIIDetector {
public:
    CapitalizedCyrillicNameDetector();

    [[nodiscard]] std::string_view name() const override { return "CapitalizedCyrillicNameDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override { return {PIIType::properName}; }
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

    /// The compiled pattern list, one pattern when it compiled.
    [[nodiscard]] const PatternMatcher& names() const { return names_; }

private:
    PatternMatcher names_;
};

} // namespace RuvoPIIDetection
