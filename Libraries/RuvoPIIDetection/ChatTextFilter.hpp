#pragma once

#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/PIIEditor.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace RuvoPIIDetection {

/// The filter for chat text that leaves the machine: a text that mentions a secret (a password, key, code, token
/// and the like, in English or Ukrainian) is withheld whole; any other comes back with each finding replaced by its
/// type's placeholder. It never uses the `hash` strategy. A value; copies share the editor and the patterns.
class ChatTextFilter {
public:
    /// The whole result for a text that mentions a secret (not the "[SECRET]" placeholder of a finding).
    static constexpr std::string_view withheld = "[REDACTED_SECRET]";

    explicit ChatTextFilter(std::shared_ptr<const PIIEditor> editor);

    /// True when one of the three secret-word patterns matches anywhere in `text`.
    [[nodiscard]] bool mentionsSecret(std::string_view text) const;

    /// `withheld` when `text` mentions a secret (the editor does not run), else its placeholder redaction.
    [[nodiscard]] std::string filtered(std::string_view text) const;

    [[nodiscard]] const std::shared_ptr<const PIIEditor>& editor() const { return editor_; }
    /// The compiled secret-word patterns (all three compile; a dropped one would let secrets through).
    [[nodiscard]] const PatternMatcher& secretWords() const { return *secretWords_; }

private:
    std::shared_ptr<const PIIEditor> editor_;
    std::shared_ptr<const PatternMatcher> secretWords_;
};

} // namespace RuvoPIIDetection
