#include <RuvoPIIDetection/Detectors/NERDetector.hpp>

#include <RuvoPIIDetection/Detectors/GivenNameTagger.hpp>
#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <array>
#include <string>

namespace RuvoPIIDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

constexpr auto stopWords = std::to_array<std::string_view>({
    "i",   "me",  "my",  "we",  "our", "us",  "mon", "tue", "wed", "thu", "fri", "sat", "sun",
    "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec",
});

/// A single scalar with the Uppercase property, or a cased character equal to its own upper-case form.
bool startsUpperCase(std::string_view word) {
    const auto characters = Unicode::graphemes(word);
    if (characters.empty()) {
        return false;
    }
    const std::u32string scalars = Unicode::scalars(characters.front());
    if (scalars.size() == 1 && Unicode::isUppercase(scalars.front())) {
        return true;
    }
    const bool cased = std::any_of(scalars.begin(), scalars.end(), Unicode::isCased);
    return cased && Unicode::uppercased(characters.front()) == characters.front();
}

} // namespace

NERDetector::NERDetector() : NERDetector(std::make_shared<GivenNameTagger>()) {}

NERDetector::NERDetector(std::shared_ptr<const NameTagging> tagger) : tagger_(std::move(tagger)) {}

std::vector<PIIMatch> NERDetector::detect(std::string_view text) const {
    std::vector<PIIMatch> hits;
    if (text.empty() || !tagger_) {
        return hits;
    }
    const ScanText scanned(text);
    for (const auto& token : tagger_->nameTokens(text)) {
        if (token.tag != "PersonalName" || token.range.lowerBound > token.range.upperBound ||
            token.range.upperBound > text.size() || !scanned.isBoundary(token.range.lowerBound) ||
            !scanned.isBoundary(token.range.upperBound)) {
            continue;
        }
        const std::string_view word = scanned.slice(token.range);
        if (Unicode::graphemeCount(word) < 2 || !startsUpperCase(word)) {
            continue;
        }
        const std::string lowered = Unicode::lowercased(word);
        if (std::find(stopWords.begin(), stopWords.end(), lowered) != stopWords.end()) {
            continue;
        }
        hits.push_back({PIIType::personName, token.range, std::string(word), std::string(name())});
    }
    return hits;
}

} // namespace RuvoPIIDetection
