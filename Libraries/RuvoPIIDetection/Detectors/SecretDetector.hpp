#pragma once

#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>

namespace RuvoPIIDetection {

/// Secrets: API keys and tokens by their published shapes, long opaque tokens, and the value that follows a secret
/// word ("password: x1", "token abc$"). Three passes report in order, without merging: the key shapes, the value
/// after a word and a separator, then the value after a word and white space when it holds a number or a symbol.
class SecretDetector final : public PIIDetector {
public:
    SecretDetector();

    [[nodiscard]] std::string_view name() const override { return "SecretDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override { return {PIIType::secret}; }
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

private:
    PatternMatcher keys_;
    PatternMatcher afterSeparator_;
    PatternMatcher afterKeyword_;
};

} // namespace RuvoPIIDetection
