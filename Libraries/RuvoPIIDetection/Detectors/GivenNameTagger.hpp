#pragma once

#include <RuvoPIIDetection/Detectors/NameTagging.hpp>
#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>

namespace RuvoPIIDetection {

/// A small stand-in for a language tagger: a word whose lower-cased form is on an embedded list of common given
/// names (Latin and Cyrillic) is a "PersonalName", joined with the capitalised words that follow it after one
/// space ("Anna Kovalenko"). It tags no places or organisations and knows no other names.
class GivenNameTagger final : public NameTagging {
public:
    GivenNameTagger();

    [[nodiscard]] std::vector<NameToken> nameTokens(std::string_view text) const override;

    /// True when `word`, lower-cased, is on the list.
    [[nodiscard]] static bool isGivenName(std::string_view word);

private:
    PatternMatcher words_;
};

} // namespace RuvoPIIDetection
