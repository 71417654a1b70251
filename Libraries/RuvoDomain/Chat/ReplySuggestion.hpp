#pragma once

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoDomain {

/// A suggested next reply of the user: one trimmed line of at most `maxLength` characters, blanks collapsed, with no
/// "<", control or bidirectional control character. Only `make` builds one, so every value holds a valid text.
class ReplySuggestion {
public:
    /// In user-perceived characters (grapheme clusters).
    static constexpr std::size_t maxLength = 120;

    /// The normalised suggestion, or nothing when `text` fails the validation.
    [[nodiscard]] static std::optional<ReplySuggestion> make(std::string_view text);

    [[nodiscard]] const std::string& text() const { return text_; }

    friend bool operator==(const ReplySuggestion& a, const ReplySuggestion& b);

    /// A bare JSON string; reading validates it and keeps the normalised text, failing with data corrupted
    /// ("Not a valid reply suggestion").
    void encode(Platform::Foundation::Encoder& encoder) const { encoder.encode(text_); }
    static ReplySuggestion decode(const Platform::Foundation::Decoder& decoder);

private:
    explicit ReplySuggestion(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ReplySuggestion> {
    std::size_t operator()(const RuvoDomain::ReplySuggestion& suggestion) const;
};
