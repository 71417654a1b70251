#pragma once

#include <RuvoPIIDetection/PIIMatch.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace RuvoPIIDetection {

/// What replaces a finding in redacted text.
///
/// `hash` is an unsalted SHA-256 prefix of the finding's text: equal findings give equal replacements everywhere,
/// and brute force reverses it for short findings (a PIN, a date, a short name). It hides nothing that must stay
/// secret; the chat text filter uses `placeholder`, never `hash`.
class RedactionStrategy {
public:
    /// The finding's type's placeholder.
    struct Placeholder {
        friend bool operator==(const Placeholder&, const Placeholder&) = default;
    };
    /// The first 12 lowercase hexadecimal digits of the SHA-256 digest of the finding's UTF-8 bytes.
    struct Hash {
        friend bool operator==(const Hash&, const Hash&) = default;
    };
    /// Nothing: the text around the finding joins directly.
    struct Remove {
        friend bool operator==(const Remove&, const Remove&) = default;
    };
    /// The same text for every finding, whatever its type.
    struct CustomReplacement {
        std::string text;
        friend bool operator==(const CustomReplacement&, const CustomReplacement&) = default;
    };
    using Value = std::variant<Placeholder, Hash, Remove, CustomReplacement>;

    [[nodiscard]] static RedactionStrategy placeholder() { return RedactionStrategy(Placeholder{}); }
    [[nodiscard]] static RedactionStrategy hash() { return RedactionStrategy(Hash{}); }
    [[nodiscard]] static RedactionStrategy remove() { return RedactionStrategy(Remove{}); }
    [[nodiscard]] static RedactionStrategy customReplacement(std::string text) {
        return RedactionStrategy(CustomReplacement{std::move(text)});
    }

    explicit RedactionStrategy(Value value) : value_(std::move(value)) {}

    [[nodiscard]] const Value& value() const { return value_; }

    /// The replacement of `text` (the match's `matchedText`, as the editor passes it) found as `match`.
    [[nodiscard]] std::string apply(std::string_view text, const PIIMatch& match) const;

    friend bool operator==(const RedactionStrategy&, const RedactionStrategy&) = default;

private:
    Value value_;
};

} // namespace RuvoPIIDetection
