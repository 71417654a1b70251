#pragma once

#include <RuvoTranscription/SpeechAutorizationStatus.hpp>

#include <Platform/Sounds/NamedSoundPlayer.hpp>

#include <functional>
#include <memory>

namespace RuvoModule {

class TranscriptionService;

/// Whether the program may record from the microphone.
enum class CaptureAuthorizationStatus { notDetermined, restricted, denied, authorized };

/// What voice input asks of the system besides the microphone itself. The operations that wait for a person run
/// off the main thread.
struct VoiceInputEnvironment {
    std::shared_ptr<TranscriptionService> transcriptionService;
    std::function<CaptureAuthorizationStatus()> captureAuthorizationStatus;
    /// Asks the user for the microphone and returns once answered.
    std::function<void()> requestCaptureAccess;
    std::function<RuvoTranscription::SpeechAutorizationStatus()> speechAuthorizationStatus;
    /// Asks the user for speech recognition and returns the answer; may throw.
    std::function<RuvoTranscription::SpeechAutorizationStatus()> speechAuthorizationRequest;
    std::shared_ptr<Platform::Sounds::NamedSoundPlayer> sounds;

    /// The system's: the transcription over the English model; Linux prompts for nothing, so the microphone counts
    /// as authorised exactly when the sound server has a capture source; the process's named sounds.
    [[nodiscard]] static VoiceInputEnvironment system();
};

} // namespace RuvoModule
