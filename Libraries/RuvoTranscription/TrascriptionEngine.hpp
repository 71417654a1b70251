#pragma once

#include <Platform/Foundation/Locale.hpp>
#include <RuvoTranscription/SpeechAutorizationStatus.hpp>
#include <RuvoTranscription/SpeechRecognitionRequest.hpp>
#include <RuvoTranscription/SpeechRecognitionTask.hpp>

#include <concepts>
#include <set>

namespace RuvoTranscription {

/// A speech-to-text engine.
class TrascriptionEngine {
public:
    virtual ~TrascriptionEngine() = default;

    /// Whether a recognition can start now.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    [[nodiscard]] virtual std::set<Platform::Foundation::Locale::LanguageCode> supportedLanguages() const = 0;
    /// A started task. Throws `TranscriptionError`.
    [[nodiscard]] virtual SpeechRecognitionTask makeTask(const SpeechRecognitionRequest& request,
                                                         const SpeechRecognitionTask::Configuration& configuration) = 0;
};

/// What an engine type offers besides its instances: the authorisation, read without asking and asked for.
template <typename Engine>
concept TrascriptionEngineType = std::derived_from<Engine, TrascriptionEngine> && requires {
    { Engine::authorizationStatus() } -> std::same_as<SpeechAutorizationStatus>;
    { Engine::authorizationRequest() } -> std::same_as<SpeechAutorizationStatus>;
};

} // namespace RuvoTranscription
