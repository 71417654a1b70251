/*
 * Accepts text as a token only when its length and every byte pass the rule.
 */
#include <RuvoDomain/Telemetry/TelemetryToken.hpp>

#include <algorithm>

namespace RuvoDomain {

bool isTelemetryTokenText(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        // These ranges don't depend on the locale, and the bytes of a multi-byte UTF-8 character
        // fall outside them.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_';
    });
}

std::optional<TelemetryToken> TelemetryToken::make(std::string_view text) {
    if (text.empty() || text.size() > maxLength || !isTelemetryTokenText(text)) {
        return std::nullopt;
    }
    return TelemetryToken(std::string(text));
}

} // namespace RuvoDomain
