#pragma once

#include <RuvoTranscription/SpeechAudioBufferRecognitionRequest.hpp>
#include <RuvoTranscription/SpeechRecognitionTask.hpp>
#include <RuvoTranscription/SpeechRecognizer.hpp>

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace RuvoModule {

/// Live dictation over the speech recogniser: one recognition at a time, fed buffer by buffer through `request()`,
/// reporting the whole text recognised so far after every result. Make it with `std::make_shared` (its event
/// reader holds it weakly).
class TranscriptionService : public std::enable_shared_from_this<TranscriptionService> {
public:
    /// The texts of one recognition; it ends with the final text, a failure, or `stop()`.
    using Texts = Platform::Concurrency::AsyncStream<std::string>;

    explicit TranscriptionService(std::shared_ptr<RuvoTranscription::SpeechRecognizer> speechRecognizer =
                                      std::make_shared<RuvoTranscription::SpeechRecognizer>(
                                          RuvoTranscription::SpeechRecognizer::Engine::appleSpeech));
    ~TranscriptionService();
    TranscriptionService(const TranscriptionService&) = delete;
    TranscriptionService& operator=(const TranscriptionService&) = delete;

    [[nodiscard]] const RuvoTranscription::SpeechRecognizer& speechRecognizer() const { return *speechRecognizer_; }
    /// The request of the current recognition; none between recognitions.
    [[nodiscard]] std::shared_ptr<RuvoTranscription::SpeechAudioBufferRecognitionRequest> request() const;
    /// The current recognition task; none between recognitions.
    [[nodiscard]] std::optional<RuvoTranscription::SpeechRecognitionTask> task() const;

    /// Starts a recognition in place of the current one and returns its texts, subscribed before any can come.
    /// Throws the recogniser's error, leaving the current recognition as it was.
    [[nodiscard]] Texts start();
    /// Ends the current recognition: its task stops listening and its texts end at once.
    void stop();

private:
    std::shared_ptr<RuvoTranscription::SpeechRecognizer> speechRecognizer_;
    mutable std::mutex mutex_;
    std::shared_ptr<RuvoTranscription::SpeechAudioBufferRecognitionRequest> request_; // guarded by mutex_
    std::optional<RuvoTranscription::SpeechRecognitionTask> task_;                    // guarded by mutex_
    std::optional<Platform::Concurrency::Task<void>> consumerTask_;                   // guarded by mutex_
    std::optional<Platform::Concurrency::AsyncBroadcast<std::string>> textSubject_;   // guarded by mutex_
};

} // namespace RuvoModule
