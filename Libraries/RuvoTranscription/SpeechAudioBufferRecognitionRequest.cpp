#include <RuvoTranscription/SpeechAudioBufferRecognitionRequest.hpp>

namespace RuvoTranscription {

using Platform::Speech::AudioPCMBuffer;

SpeechAudioBufferRecognitionRequest::SpeechAudioBufferRecognitionRequest()
    : state_(std::make_shared<State>()),
      executor_(std::make_unique<Platform::Concurrency::SerialExecutor>(
          "speech-audio-request", Platform::Concurrency::QualityOfService::userInitiated)) {}

void SpeechAudioBufferRecognitionRequest::append(AudioPCMBuffer buffer) {
    executor_->enqueue([state = state_, buffer = std::move(buffer)]() mutable {
        if (!state->isCompleted && state->consumer) {
            state->consumer(std::move(buffer));
        }
    });
}

void SpeechAudioBufferRecognitionRequest::endAudio() {
    executor_->enqueue([state = state_] {
        if (state->isCompleted) {
            return;
        }
        state->isCompleted = true;
        if (auto consumer = std::exchange(state->consumer, nullptr)) {
            consumer(std::nullopt);
        }
    });
}

bool SpeechAudioBufferRecognitionRequest::isCompleted() const {
    return executor_->submit([state = state_] { return state->isCompleted; }).value();
}

void SpeechAudioBufferRecognitionRequest::installConsumer(Consumer consumer) {
    executor_->enqueue(
        [state = state_, consumer = std::move(consumer)]() mutable { state->consumer = std::move(consumer); });
}

} // namespace RuvoTranscription
