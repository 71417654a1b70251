#pragma once

#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>

namespace RuvoPIIDetection {

/// International bank account numbers in upper case, whole or in groups of four, that pass the MOD 97-10 check.
class IBANDetector final : public PIIDetector {
public:
    IBANDetector();

    [[nodiscard]] std::string_view name() const override { return "IBANDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override { return {PIIType::iban}; }
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

    /// The ISO 13616 check without a table of lengths per country: U+0020 removed, 15 to 34 characters, the first
    /// four moved to the end, and the remainder of the number they spell modulo 97 equal to 1.
    [[nodiscard]] static bool hasValidCheckDigits(std::string_view text);

private:
    PatternMatcher candidates_;
};

} // namespace RuvoPIIDetection
