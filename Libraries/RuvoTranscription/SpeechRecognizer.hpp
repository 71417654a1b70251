#pragma once

#include <RuvoTranscription/TrascriptionEngine.hpp>

#include <memory>

namespace RuvoTranscription {

/// The entry point callers hold: one engine, to which every operation goes.
class SpeechRecognizer {
public:
    /// The engine kinds.
    enum class Engine { appleSpeech };

    /// `appleSpeech`: the system engine for the user's current locale.
    explicit SpeechRecognizer(Engine kind);
    explicit SpeechRecognizer(std::shared_ptr<TrascriptionEngine> engine) : engine_(std::move(engine)) {}

    [[nodiscard]] const std::shared_ptr<TrascriptionEngine>& engine() const { return engine_; }
    [[nodiscard]] bool isAvailable() const { return engine_->isAvailable(); }
    [[nodiscard]] std::set<Platform::Foundation::Locale::LanguageCode> supportedLanguages() const {
        return engine_->supportedLanguages();
    }
    /// The engine's task. Throws its `TranscriptionError`.
    [[nodiscard]] SpeechRecognitionTask recoginitionTask(const SpeechRecognitionRequest& request,
                                                         const SpeechRecognitionTask::Configuration& configuration) {
        return engine_->makeTask(request, configuration);
    }

    [[nodiscard]] static SpeechAutorizationStatus authorizationStatus(Engine kind);
    static SpeechAutorizationStatus authorizationRequest(Engine kind);

private:
    std::shared_ptr<TrascriptionEngine> engine_;
};

} // namespace RuvoTranscription

template <> struct std::hash<RuvoTranscription::SpeechRecognizer::Engine> {
    std::size_t operator()(RuvoTranscription::SpeechRecognizer::Engine kind) const noexcept {
        return std::hash<int>()(static_cast<int>(kind));
    }
};
