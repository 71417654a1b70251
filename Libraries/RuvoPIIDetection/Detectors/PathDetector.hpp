#pragma once

#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>

namespace RuvoPIIDetection {

/// Absolute and home-relative paths ("/…", "~/…"). A path loses its trailing punctuation and ends at a known file
/// extension; otherwise it widens over single spaces while a later word, within four plain words, still holds a
/// slash or ends in a known extension. It never crosses a tab or a line break or takes in a word that starts a path.
class PathDetector final : public PIIDetector {
public:
    PathDetector();

    [[nodiscard]] std::string_view name() const override { return "PathDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override { return {PIIType::path}; }
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

private:
    PatternMatcher starts_;
};

} // namespace RuvoPIIDetection
