#pragma once

#include <RuvoPIIDetection/PIIMatch.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace RuvoPIIDetection {

/// A word token that a name tagger marks with a name type; a multi-word name comes as one token.
struct NameToken {
    TextRange range;
    /// "PersonalName", "PlaceName" or "OrganizationName".
    std::string tag;
    friend bool operator==(const NameToken&, const NameToken&) = default;
};

/// What the named-entity detector needs of a language tagger: the name tokens of a text, in text order, with UTF-8
/// ranges. Shared between threads.
class NameTagging {
public:
    virtual ~NameTagging() = default;
    [[nodiscard]] virtual std::vector<NameToken> nameTokens(std::string_view text) const = 0;
};

} // namespace RuvoPIIDetection
