/*
 * Validates a model name by splitting it at the first slash and checking each part on its own,
 * then copies the accepted text whole.
 */
#include <RuvoDomain/Telemetry/TelemetryModelName.hpp>

#include <RuvoDomain/Telemetry/TelemetryToken.hpp>

namespace RuvoDomain {

namespace {

bool isAlphanumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isValidPart(std::string_view part) {
    // The emptiness test must precede `front()`, since `isTelemetryTokenText` passes empty text.
    return !part.empty() && part.size() <= TelemetryModelName::maxLength && isTelemetryTokenText(part) &&
           isAlphanumeric(part.front());
}

} // namespace

std::optional<TelemetryModelName> TelemetryModelName::make(std::string_view text) {
    if (text.size() > maxLength) {
        return std::nullopt;
    }
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        if (!isValidPart(text)) {
            return std::nullopt;
        }
    } else {
        const auto vendor = text.substr(0, slash);
        const auto model = text.substr(slash + 1);
        // "a/b/c" leaves "b/c" as the model, whose slash refuses the name; "a/" fails on its empty
        // model.
        if (model.find('/') != std::string_view::npos || !isValidPart(vendor) || !isValidPart(model)) {
            return std::nullopt;
        }
    }
    return TelemetryModelName(std::string(text));
}

} // namespace RuvoDomain
