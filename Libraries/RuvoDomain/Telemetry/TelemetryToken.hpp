#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoDomain {

/// A short identifier-like word that telemetry may carry: 1 to 64 bytes of ASCII letters, digits, "-", "." and "_".
/// Text that breaks the rule is refused, never rewritten, so no free text reaches a telemetry record.
class TelemetryToken {
public:
    static constexpr std::size_t maxLength = 64;

    /// The token holding `text` unchanged, or nothing when the text breaks the rule.
    [[nodiscard]] static std::optional<TelemetryToken> make(std::string_view text);

    [[nodiscard]] const std::string& rawValue() const { return rawValue_; }
    [[nodiscard]] const std::string& description() const { return rawValue_; }

    friend bool operator==(const TelemetryToken&, const TelemetryToken&) = default;

private:
    explicit TelemetryToken(std::string text) : rawValue_(std::move(text)) {}

    std::string rawValue_;
};

/// True when every byte of `text` is an ASCII letter, a digit, "-", "." or "_"; the empty text passes.
[[nodiscard]] bool isTelemetryTokenText(std::string_view text);

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::TelemetryToken> {
    std::size_t operator()(const RuvoDomain::TelemetryToken& token) const noexcept {
        return std::hash<std::string>{}(token.rawValue());
    }
};
