/*
 * Collects the findings of each detector, settles them into a disjoint list and rebuilds the text
 * around that list. Both analyzePII and redactPII start from detectPII, which hands its raw
 * findings to settleOverlaps; redactPII depends on the sorted, disjoint result because it copies
 * the text in a single forward pass. JSON is parsed, walked recursively and written again, with
 * each string value going through redactPII by itself, so a finding never spans two values. The
 * methods only read the detectors and the configuration.
 */
#include <RuvoPIIDetection/PIIEditor.hpp>

#include <RuvoPIIDetection/Detectors/CapitalizedCyrillicNameDetector.hpp>
#include <RuvoPIIDetection/Detectors/DataDetectorBasedDetector.hpp>
#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>
#include <RuvoPIIDetection/Detectors/HomeDirectoryDetector.hpp>
#include <RuvoPIIDetection/Detectors/IBANDetector.hpp>
#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>
#include <RuvoPIIDetection/Detectors/NERDetector.hpp>
#include <RuvoPIIDetection/Detectors/PathDetector.hpp>
#include <RuvoPIIDetection/Detectors/RegexDetector.hpp>
#include <RuvoPIIDetection/Detectors/SecretDetector.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoPIIDetection {

namespace Foundation = Platform::Foundation;

PIIEditor::PIIEditor(std::optional<Detectors> detectors, PIIDetectionConfiguration configuration)
    : detectors_(detectors ? std::move(*detectors) : defaultDetectors()), configuration_(std::move(configuration)) {}

// The order of this list carries meaning: when start, priority and length are all equal, the
// stable sort in settleOverlaps lets the finding of the earlier detector win.
PIIEditor::Detectors PIIEditor::defaultDetectors() {
    return {
        std::make_shared<RegexDetector>(),
        std::make_shared<DataDetectorBasedDetector>(CheckingType::date | CheckingType::address | CheckingType::link |
                                                    CheckingType::phoneNumber),
        std::make_shared<NERDetector>(),
        std::make_shared<HomeDirectoryDetector>(),
        std::make_shared<PathDetector>(),
        std::make_shared<FilenameDetector>(),
        std::make_shared<SecretDetector>(),
        std::make_shared<IBANDetector>(),
        std::make_shared<IDNumberDetector>(),
        std::make_shared<CapitalizedCyrillicNameDetector>(),
    };
}

std::vector<PIIMatch> PIIEditor::detectPII(std::string_view text) const {
    std::vector<PIIMatch> collected;
    for (const auto& detector : detectors_) {
        for (auto& match : detector->detect(text)) {
            // Filtering must come before settling, or an excluded finding could still push out one
            // it overlaps. With email excluded, a URL at [10, 21) survives although an email at
            // [5, 21) covers it.
            if (!configuration_.excludedTypes.contains(match.type)) {
                collected.push_back(std::move(match));
            }
        }
    }
    return settleOverlaps(std::move(collected));
}

// Greedy selection: candidates are sorted by preference, then each is kept only if it overlaps
// nothing kept so far.
std::vector<PIIMatch> PIIEditor::settleOverlaps(std::vector<PIIMatch> matches) {
    if (matches.size() < 2) {
        return matches;
    }
    // Points into `matches`, which must therefore not grow or shrink while candidates are in use.
    // The character count is stored so that the sort need not count graphemes at each comparison.
    struct Candidate {
        PIIMatch* match;
        std::size_t characters;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(matches.size());
    for (auto& match : matches) {
        candidates.push_back({&match, Foundation::Unicode::graphemeCount(match.matchedText)});
    }
    // Stability supplies the last tie-break, the order in which the detectors reported. At one
    // start, a secret at [5, 20) with priority 10 goes ahead of a URL at [5, 40) with priority 90,
    // although it is shorter.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.match->range.lowerBound != b.match->range.lowerBound) {
            return a.match->range.lowerBound < b.match->range.lowerBound;
        }
        if (priority(a.match->type) != priority(b.match->type)) {
            return priority(a.match->type) < priority(b.match->type);
        }
        return a.characters > b.characters;
    });
    std::vector<PIIMatch> accepted;
    for (const auto& candidate : candidates) {
        // Only kept findings block a candidate. Of [0, 10), [5, 15) and [12, 20) the second is
        // dropped, so the third, which overlapped only the second, stays.
        const bool overlaps = std::any_of(accepted.begin(), accepted.end(), [&](const PIIMatch& kept) {
            return candidate.match->range.overlaps(kept.range);
        });
        if (!overlaps) {
            accepted.push_back(std::move(*candidate.match));
        }
    }
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const PIIMatch& a, const PIIMatch& b) { return a.range.lowerBound < b.range.lowerBound; });
    return accepted;
}

std::unordered_map<PIIType, std::vector<PIIMatch>> PIIEditor::analyzePII(std::string_view text) const {
    std::unordered_map<PIIType, std::vector<PIIMatch>> byType;
    for (auto& match : detectPII(text)) {
        byType[match.type].push_back(std::move(match));
    }
    return byType;
}

std::string PIIEditor::redactPII(std::string_view text, const RedactionStrategy& strategy) const {
    const auto matches = detectPII(text);
    if (matches.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t cursor = 0;
    for (const auto& match : matches) {
        result.append(text.substr(cursor, match.range.lowerBound - cursor));
        result += strategy.apply(match.matchedText, match);
        cursor = match.range.upperBound;
    }
    // A finding that ends the text leaves `cursor` equal to its size, which `substr` accepts and
    // answers with an empty piece.
    result.append(text.substr(cursor));
    return result;
}

std::optional<std::string> PIIEditor::redactPIIInJSON(std::string_view json, const RedactionStrategy& strategy,
                                                      bool prettyPrinted) const {
    Foundation::JSONValue document;
    try {
        document = Foundation::JSONReader::read(json);
    } catch (const Foundation::DecodingError&) {
        return std::nullopt;
    }
    // A lone scalar such as 42 is refused even where it parses; only containers are rewritten.
    if (document.kind() != Foundation::JSONValue::Kind::object &&
        document.kind() != Foundation::JSONValue::Kind::array) {
        return std::nullopt;
    }
    Foundation::JSONEncodingOptions options;
    options.prettyPrinted = prettyPrinted;
    options.sortedKeys = true;
    options.escapesSlashes = true;
    // The redaction runs inside this block too, so a standard exception from a detector also ends
    // as no result.
    try {
        return Foundation::JSONWriter::write(redactPIIInJSONObject(document, strategy), options);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Builds a new value and leaves the input untouched; the recursion goes as deep as the document is
// nested.
Foundation::JSONValue PIIEditor::redactPIIInJSONObject(const Foundation::JSONValue& value,
                                                       const RedactionStrategy& strategy) const {
    if (const auto* text = value.stringValue()) {
        return Foundation::JSONValue(redactPII(*text, strategy));
    }
    if (const auto* array = value.arrayValue()) {
        Foundation::JSONArray redacted;
        redacted.reserve(array->size());
        for (const auto& element : *array) {
            redacted.push_back(redactPIIInJSONObject(element, strategy));
        }
        return Foundation::JSONValue(std::move(redacted));
    }
    if (const auto* object = value.objectValue()) {
        Foundation::JSONObject redacted;
        redacted.reserve(object->size());
        for (const auto& [key, member] : *object) {
            // The key is copied as it stands, so personal data used as a key remains in the
            // output.
            redacted.insertOrAssign(key, redactPIIInJSONObject(member, strategy));
        }
        return Foundation::JSONValue(std::move(redacted));
    }
    return value;
}

} // namespace RuvoPIIDetection
