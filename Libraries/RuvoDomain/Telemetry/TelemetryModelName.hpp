#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoDomain {

/// A model name as telemetry reports it: at most 64 bytes, one part or two joined by a single "/", each part made of
/// token characters and beginning with an ASCII letter or digit.
class TelemetryModelName {
public:
    static constexpr std::size_t maxLength = 64;

    /// The model name holding `text` unchanged, or nothing when the text breaks the rule.
    [[nodiscard]] static std::optional<TelemetryModelName> make(std::string_view text);

    [[nodiscard]] const std::string& rawValue() const { return rawValue_; }
    [[nodiscard]] const std::string& description() const { return rawValue_; }

    friend bool operator==(const TelemetryModelName&, const TelemetryModelName&) = default;

private:
    explicit TelemetryModelName(std::string text) : rawValue_(std::move(text)) {}

    std::string rawValue_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::TelemetryModelName> {
    std::size_t operator()(const RuvoDomain::TelemetryModelName& name) const noexcept {
        return std::hash<std::string>{}(name.rawValue());
    }
};
