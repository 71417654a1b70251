/*
 * Wires voice input to the real system: the sound server for microphone access, the recogniser for
 * speech access, and the process's sound player.
 */
#include <RuvoModule/Voice/PulseAudioEngine.hpp>
#include <RuvoModule/Voice/TranscriptionService.hpp>
#include <RuvoModule/Voice/VoiceInputEnvironment.hpp>

#include <Platform/Sounds/NamedSound.hpp>

namespace RuvoModule {

using RuvoTranscription::SpeechRecognizer;

VoiceInputEnvironment VoiceInputEnvironment::system() {
    return {
        .transcriptionService = std::make_shared<TranscriptionService>(),
        .captureAuthorizationStatus =
            [] {
                // Asks the server afresh on each call, so a microphone plugged in later is
                // noticed. The call blocks for the round trip and belongs off the main thread. It
                // never answers notDetermined, which is why the access request beside it can be
                // empty.
                return PulseAudioEngine::defaultSourceFormat() ? CaptureAuthorizationStatus::authorized
                                                               : CaptureAuthorizationStatus::denied;
            },
        .requestCaptureAccess = [] {},
        .speechAuthorizationStatus =
            [] { return SpeechRecognizer::authorizationStatus(SpeechRecognizer::Engine::appleSpeech); },
        .speechAuthorizationRequest =
            [] { return SpeechRecognizer::authorizationRequest(SpeechRecognizer::Engine::appleSpeech); },
        // The process's player lives as long as the process.
        .sounds = std::shared_ptr<Platform::Sounds::NamedSoundPlayer>(std::shared_ptr<void>(),
                                                                      &Platform::Sounds::NamedSound::shared()),
    };
}

} // namespace RuvoModule
