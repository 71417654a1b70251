/*
 * Turns the results of a data detector into typed findings. Each result passes through a fixed
 * chain: its range is checked against the text, its kind is mapped to a type, and the matched text
 * must meet the minimum for that type. Failing at any step drops that result alone. Lengths are
 * counted in grapheme clusters, not bytes, so Cyrillic text doesn't reach a minimum sooner than
 * Latin text.
 */
#include <RuvoPIIDetection/Detectors/DataDetectorBasedDetector.hpp>

#include <RuvoPIIDetection/Detectors/CharacterTests.hpp>
#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>

#include <Platform/DataDetection/PatternDataDetector.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <optional>
#include <string>

namespace RuvoPIIDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

std::optional<PIIType> typeOf(const DataDetectorResult& result) {
    switch (result.kind) {
    case CheckingType::date:
        return PIIType::date;
    case CheckingType::address:
        return PIIType::postalAddress;
    case CheckingType::phoneNumber:
        return PIIType::phoneNumber;
    case CheckingType::link:
        // A mailto link without "@" in its text is still reported, but as a url.
        if (result.address && result.address->scheme == "mailto" &&
            result.address->fullText.find('@') != std::string::npos) {
            return PIIType::email;
        }
        return PIIType::url;
    default:
        return std::nullopt;
    }
}

bool isEmailAddress(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t at = std::min(text.find('@', start), text.size());
        if (at > start) {
            pieces.push_back(text.substr(start, at - start));
        }
        start = at + 1;
    }
    return pieces.size() == 2 && pieces[1].find('.') != std::string_view::npos;
}

bool passes(PIIType type, std::string_view text, std::size_t characters) {
    switch (type) {
    case PIIType::email:
        return isEmailAddress(text);
    case PIIType::phoneNumber:
        return CharacterTests::numberCharacterCount(text) >= 7;
    case PIIType::postalAddress:
        return characters >= 10;
    case PIIType::date:
        return characters >= 5;
    default:
        return true;
    }
}

} // namespace

DataDetectorBasedDetector::DataDetectorBasedDetector(std::uint64_t enabledTypes)
    : dataDetector_(Platform::DataDetection::PatternDataDetector::make(enabledTypes)) {}

DataDetectorBasedDetector::DataDetectorBasedDetector(std::shared_ptr<const DataDetecting> dataDetector)
    : dataDetector_(std::move(dataDetector)) {}

std::vector<PIIType> DataDetectorBasedDetector::detectedTypes() const {
    return {PIIType::email, PIIType::phoneNumber, PIIType::postalAddress, PIIType::date, PIIType::url};
}

std::vector<PIIMatch> DataDetectorBasedDetector::detect(std::string_view text) const {
    std::vector<PIIMatch> hits;
    if (!dataDetector_ || text.empty()) {
        return hits;
    }
    const ScanText scanned(text);
    for (const auto& result : dataDetector_->results(text)) {
        const TextRange range = result.range;
        // Checked before slicing, since the detector can be supplied by the caller and its ranges
        // can't be assumed to fit this text.
        if (range.lowerBound > range.upperBound || range.upperBound > text.size() ||
            !scanned.isBoundary(range.lowerBound) || !scanned.isBoundary(range.upperBound)) {
            continue;
        }
        const auto type = typeOf(result);
        if (!type) {
            continue;
        }
        const std::string_view matched = scanned.slice(range);
        const std::size_t characters = Unicode::graphemeCount(matched);
        // The minimum of 3 is the only length test a url gets, as passes() accepts that type
        // without one of its own.
        if (characters < 3 || !passes(*type, matched, characters)) {
            continue;
        }
        hits.push_back({*type, range, std::string(matched), std::string(name())});
    }
    return hits;
}

} // namespace RuvoPIIDetection
