#pragma once

#include <RuvoPIIDetection/Detectors/NameTagging.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>

#include <memory>

namespace RuvoPIIDetection {

/// Person names from a name tagger: "PersonalName" tokens of at least two characters that start upper case and are
/// not one of 25 stop-words (pronouns, day and month abbreviations).
class NERDetector final : public PIIDetector {
public:
    /// Over the given-name stand-in (`GivenNameTagger`).
    NERDetector();
    explicit NERDetector(std::shared_ptr<const NameTagging> tagger);

    [[nodiscard]] std::string_view name() const override { return "NERDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override { return {PIIType::personName}; }
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

private:
    std::shared_ptr<const NameTagging> tagger_;
};

} // namespace RuvoPIIDetection
