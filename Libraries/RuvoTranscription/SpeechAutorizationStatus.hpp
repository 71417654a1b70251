#pragma once

namespace RuvoTranscription {

/// Whether the user lets the program use speech recognition.
enum class SpeechAutorizationStatus {
    notDetermined,
    restricted,
    denied,
    authorized,
    /// For an engine that needs no authorisation; the platform engine never reports it.
    notApplicable,
};

/// The platform's raw status: 0 not determined, 1 denied, 2 restricted, 3 authorized; any other value counts as
/// not determined.
[[nodiscard]] constexpr SpeechAutorizationStatus speechAutorizationStatus(int platformStatus) {
    switch (platformStatus) {
    case 1:
        return SpeechAutorizationStatus::denied;
    case 2:
        return SpeechAutorizationStatus::restricted;
    case 3:
        return SpeechAutorizationStatus::authorized;
    default:
        return SpeechAutorizationStatus::notDetermined;
    }
}

} // namespace RuvoTranscription
