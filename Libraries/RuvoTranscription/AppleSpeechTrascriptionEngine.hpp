#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Foundation/Locale.hpp>
#include <Platform/Speech/SpeechService.hpp>
#include <RuvoTranscription/TrascriptionEngine.hpp>

#include <cstdint>
#include <memory>

namespace RuvoTranscription {

/// The engine over the system's speech service, for one locale. The configuration of a task is not read: every
/// task recognises in the recogniser's language, and each result carries the locale's language code ("en" for a
/// locale without one).
///
/// File tasks end with the final result; `cancel` and an error also end them (the error after its `failed` event),
/// so that no wait lasts for ever; `finish` does nothing. Audio-buffer tasks end with the final result or at
/// `cancel`; an error leaves them open. `finish` ends the request's audio after the buffers appended before it, then
/// finishes the platform task, which gives its final result for all it heard: the events end with that result, or
/// `finishGrace` after `finish` if none comes.
class AppleSpeechTrascriptionEngine final : public TrascriptionEngine {
public:
    /// How long after `finish` an audio-buffer task waits for its final result.
    static constexpr Platform::Concurrency::Duration finishGrace =
        Platform::Concurrency::Duration::seconds(std::int64_t(2));

    /// Never fails: a locale the service cannot recognise gives an engine without a recogniser.
    explicit AppleSpeechTrascriptionEngine(
        Platform::Foundation::Locale locale,
        std::shared_ptr<Platform::Speech::SpeechService> service = Platform::Speech::SpeechService::system(),
        std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

    [[nodiscard]] const Platform::Foundation::Locale& locale() const { return locale_; }
    /// Null when the service has no recogniser for the locale.
    [[nodiscard]] const std::shared_ptr<Platform::Speech::Recognizer>& speechRecognizer() const {
        return speechRecognizer_;
    }

    /// False without a recogniser, else the recogniser's availability at this moment.
    [[nodiscard]] bool isAvailable() const override;
    /// The language codes of the service's supported locales, those without one skipped.
    [[nodiscard]] std::set<Platform::Foundation::Locale::LanguageCode> supportedLanguages() const override;
    /// Throws `engineUnavailable` without a recogniser.
    [[nodiscard]] SpeechRecognitionTask makeTask(const SpeechRecognitionRequest& request,
                                                 const SpeechRecognitionTask::Configuration& configuration) override;

    /// The system service's authorisation, without asking.
    [[nodiscard]] static SpeechAutorizationStatus authorizationStatus();
    /// Asks the system service and waits for its answer. Never fails.
    static SpeechAutorizationStatus authorizationRequest();

private:
    Platform::Foundation::Locale locale_;
    std::shared_ptr<Platform::Speech::SpeechService> service_;
    std::shared_ptr<Platform::Speech::Recognizer> speechRecognizer_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
};

static_assert(TrascriptionEngineType<AppleSpeechTrascriptionEngine>);

} // namespace RuvoTranscription
