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
bool wordStartsUpperCase(std::string_view word) {
    const std::string_view first = Unicode::graphemePrefix(word, 1);
    if (first.empty()) {
        return false;
    }
    const std::u32string scalars = Unicode::scalars(first);
    if (scalars.size() == 1 && Unicode::isUppercase(scalars.front())) {
        return true;
    }
    const bool cased = std::any_of(scalars.begin(), scalars.end(), Unicode::isCased);
    return cased && Unicode::uppercased(first) == first;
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
        // Fewer than two characters: the first is all of it.
        if (Unicode::graphemePrefix(word, 1).size() == word.size() || !wordStartsUpperCase(word)) {
            continue;
        }
        // A stop word has at most three bytes, and lower-casing maps a scalar of at most four bytes to at least one.
        if (word.size() <= 12 &&
            std::find(stopWords.begin(), stopWords.end(), Unicode::lowercased(word)) != stopWords.end()) {
            continue;
        }
        hits.push_back({PIIType::personName, token.range, std::string(word), std::string(name())});
    }
    return hits;
}

} // namespace RuvoPIIDetection
