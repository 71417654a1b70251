#pragma once

#include <Platform/Foundation/URL.hpp>
#include <RuvoTranscription/SpeechAudioBufferRecognitionRequest.hpp>

#include <memory>
#include <variant>

namespace RuvoTranscription {

/// The audio of a recorded file.
struct SpeechURLRecognitionRequest {
    Platform::Foundation::URL url;
};

/// What to recognise: a recorded file, or live audio that the caller appends while the task runs.
class SpeechRecognitionRequest {
public:
    [[nodiscard]] static SpeechRecognitionRequest file(SpeechURLRecognitionRequest request) {
        return SpeechRecognitionRequest(std::move(request));
    }
    [[nodiscard]] static SpeechRecognitionRequest
    audioBuffer(std::shared_ptr<SpeechAudioBufferRecognitionRequest> request) {
        return SpeechRecognitionRequest(std::move(request));
    }

    /// The payload of `file`; null for `audioBuffer`.
    [[nodiscard]] const SpeechURLRecognitionRequest* file() const {
        return std::get_if<SpeechURLRecognitionRequest>(&payload_);
    }
    /// The payload of `audioBuffer`; null for `file`.
    [[nodiscard]] std::shared_ptr<SpeechAudioBufferRecognitionRequest> audioBuffer() const {
        const auto* request = std::get_if<std::shared_ptr<SpeechAudioBufferRecognitionRequest>>(&payload_);
        return request ? *request : nullptr;
    }

private:
    using Payload = std::variant<SpeechURLRecognitionRequest, std::shared_ptr<SpeechAudioBufferRecognitionRequest>>;
    explicit SpeechRecognitionRequest(Payload payload) : payload_(std::move(payload)) {}

    Payload payload_;
};

} // namespace RuvoTranscription
