#pragma once

#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/Speech/AudioPCMBuffer.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace RuvoTranscription {

/// Live audio to recognise, appended buffer by buffer from any thread. An actor: its steps run one at a time on its
/// own serial executor, and callers never wait for them.
///
/// Open (no consumer): appends are dropped. Attached (consumer installed): each append reaches the consumer; the
/// end mark (no buffer) reaches it once, at `endAudio`. Completed: appends are dropped, `endAudio` does nothing, and a
/// consumer installed now receives nothing.
class SpeechAudioBufferRecognitionRequest {
public:
    /// Receives the next buffer, or the end mark (no buffer). Runs on the request's executor.
    using Consumer = std::function<void(std::optional<Platform::Speech::AudioPCMBuffer>)>;

    SpeechAudioBufferRecognitionRequest();
    SpeechAudioBufferRecognitionRequest(const SpeechAudioBufferRecognitionRequest&) = delete;
    SpeechAudioBufferRecognitionRequest& operator=(const SpeechAudioBufferRecognitionRequest&) = delete;

    /// Schedules handing `buffer` to the consumer.
    void append(Platform::Speech::AudioPCMBuffer buffer);
    /// Schedules completion: the end mark to the consumer, which is then removed.
    void endAudio();
    /// Waits for the steps scheduled so far, then answers. Never call it from a consumer.
    [[nodiscard]] bool isCompleted() const;
    /// Schedules installing `consumer` in place of any earlier one. For engines.
    void installConsumer(Consumer consumer);

private:
    struct State {
        Consumer consumer; // touched only on the executor
        bool isCompleted = false;
    };

    std::shared_ptr<State> state_;
    // Last, so that it is destroyed first: queued steps still run before it stops.
    std::unique_ptr<Platform::Concurrency::SerialExecutor> executor_;
};

} // namespace RuvoTranscription
