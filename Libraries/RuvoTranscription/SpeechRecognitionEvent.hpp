#pragma once

#include <RuvoTranscription/SpeechRecognitionResult.hpp>
#include <RuvoTranscription/TranscriptionError.hpp>

#include <variant>

namespace RuvoTranscription {

/// What a recognition task reports: interim text, the definitive text, or an error.
class SpeechRecognitionEvent {
public:
    enum class Case { partial, final, failed };

    /// Everything recognised so far; a later event supersedes it.
    [[nodiscard]] static SpeechRecognitionEvent partial(SpeechRecognitionResult result) {
        return SpeechRecognitionEvent(Case::partial, std::move(result));
    }
    [[nodiscard]] static SpeechRecognitionEvent final(SpeechRecognitionResult result) {
        return SpeechRecognitionEvent(Case::final, std::move(result));
    }
    [[nodiscard]] static SpeechRecognitionEvent failed(TranscriptionError error) {
        return SpeechRecognitionEvent(Case::failed, std::move(error));
    }

    [[nodiscard]] Case eventCase() const { return case_; }
    /// The result of `partial` and `final`; null for `failed`.
    [[nodiscard]] const SpeechRecognitionResult* result() const {
        return std::get_if<SpeechRecognitionResult>(&payload_);
    }
    /// The error of `failed`; null otherwise.
    [[nodiscard]] const TranscriptionError* error() const { return std::get_if<TranscriptionError>(&payload_); }

    friend bool operator==(const SpeechRecognitionEvent&, const SpeechRecognitionEvent&) = default;

private:
    SpeechRecognitionEvent(Case eventCase, std::variant<SpeechRecognitionResult, TranscriptionError> payload)
        : case_(eventCase), payload_(std::move(payload)) {}

    Case case_;
    std::variant<SpeechRecognitionResult, TranscriptionError> payload_;
};

} // namespace RuvoTranscription
