#pragma once

#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>

#include <string_view>
#include <utility>
#include <vector>

namespace RuvoPIIDetection {

/// Social security, payment-card, IP and MAC numbers by pattern; card numbers must pass the Luhn check and social
/// security numbers the area, group and serial rules. Hits come type by type in the order of `detectedTypes`.
class RegexDetector final : public PIIDetector {
public:
    RegexDetector();

    [[nodiscard]] std::string_view name() const override { return "RegexDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override;
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

    /// 13 to 19 number characters whose whole-number values pass the Luhn checksum.
    [[nodiscard]] static bool isValidCardNumber(std::string_view text);
    /// Exactly 9 number characters; the area is not 000, 666 or 9xx and the serial not 0000.
    [[nodiscard]] static bool isValidSocialSecurityNumber(std::string_view text);

private:
    std::vector<std::pair<PIIType, PatternMatcher>> patterns_;
};

} // namespace RuvoPIIDetection
