#pragma once

#include <RuvoPIIDetection/PIIDetectionConfiguration.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>
#include <RuvoPIIDetection/RedactionStrategy.hpp>

#include <Platform/Foundation/JSONValue.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace RuvoPIIDetection {

/// Runs its detectors over a text, drops excluded kinds, settles overlaps so no two findings overlap, and rewrites
/// texts and the text values of JSON documents. Immutable once made and shared by `std::shared_ptr`.
class PIIEditor {
public:
    using Detectors = std::vector<std::shared_ptr<const PIIDetector>>;

    /// Without a list, the ten default detectors, made once for this editor (the home folder read now); an empty
    /// list gives an editor that finds nothing.
    explicit PIIEditor(std::optional<Detectors> detectors = std::nullopt, PIIDetectionConfiguration configuration = {});

    /// The default set, in order: regex, data detector, names, home folder, paths, file names, secrets, IBANs,
    /// ID numbers and capitalised Cyrillic names.
    [[nodiscard]] static Detectors defaultDetectors();

    [[nodiscard]] const Detectors& detectors() const { return detectors_; }
    [[nodiscard]] const PIIDetectionConfiguration& configuration() const { return configuration_; }

    /// The findings of all detectors, no two overlapping, in order of start. Between overlapping findings the one
    /// that starts first wins; at one start, the lower priority number, then the longer text, then the earlier
    /// detector.
    [[nodiscard]] std::vector<PIIMatch> detectPII(std::string_view text) const;

    /// `detectPII` grouped by type; types without a finding have no entry.
    [[nodiscard]] std::unordered_map<PIIType, std::vector<PIIMatch>> analyzePII(std::string_view text) const;

    /// `text` with each finding replaced by `strategy`.
    [[nodiscard]] std::string redactPII(std::string_view text, const RedactionStrategy& strategy) const;

    /// A JSON document (an object or an array at the top) with every text value redacted and keys left as they
    /// are, written with sorted keys and "/" escaped; none when `json` does not parse.
    [[nodiscard]] std::optional<std::string> redactPIIInJSON(std::string_view json, const RedactionStrategy& strategy,
                                                             bool prettyPrinted) const;

    /// `value` with every text inside it redacted; keys, numbers, Booleans and nulls unchanged.
    [[nodiscard]] Platform::Foundation::JSONValue redactPIIInJSONObject(const Platform::Foundation::JSONValue& value,
                                                                        const RedactionStrategy& strategy) const;

    /// Settles overlaps among `matches` as `detectPII` does (exposed for the tests of its ordering).
    [[nodiscard]] static std::vector<PIIMatch> settleOverlaps(std::vector<PIIMatch> matches);

private:
    Detectors detectors_;
    PIIDetectionConfiguration configuration_;
};

} // namespace RuvoPIIDetection
