/*
 * Runs a speech recognition and passes its results on as a stream of texts. start() creates the
 * request and the task, and a consumer task translates recognition events into sends on a
 * broadcast. Callers append audio to the object from request() while the texts arrive. The members
 * describing the recognition are exchanged under mutex_, while the recogniser and the broadcast
 * are called outside it.
 */
#include <RuvoModule/Voice/TranscriptionService.hpp>

namespace RuvoModule {

using Platform::Concurrency::AsyncBroadcast;
using RuvoTranscription::LanguageDetectionBehavior;
using RuvoTranscription::SpeechAudioBufferRecognitionRequest;
using RuvoTranscription::SpeechRecognitionEvent;
using RuvoTranscription::SpeechRecognitionRequest;
using RuvoTranscription::SpeechRecognitionTask;

// The recogniser must not be null: start() and speechRecognizer() dereference it unchecked.
TranscriptionService::TranscriptionService(std::shared_ptr<RuvoTranscription::SpeechRecognizer> speechRecognizer)
    : speechRecognizer_(std::move(speechRecognizer)) {}

TranscriptionService::~TranscriptionService() {
    stop();
}

std::shared_ptr<SpeechAudioBufferRecognitionRequest> TranscriptionService::request() const {
    std::lock_guard lock(mutex_);
    // The caller gets its own reference, so the request stays valid even if stop() clears the
    // member meanwhile.
    return request_;
}

std::optional<SpeechRecognitionTask> TranscriptionService::task() const {
    std::lock_guard lock(mutex_);
    return task_;
}

TranscriptionService::Texts TranscriptionService::start() {
    AsyncBroadcast<std::string> textSubject;
    {
        std::lock_guard lock(mutex_);
        textSubject_ = textSubject;
    }
    auto request = std::make_shared<SpeechAudioBufferRecognitionRequest>();
    const SpeechRecognitionTask task = speechRecognizer_->recoginitionTask(
        SpeechRecognitionRequest::audioBuffer(request), {LanguageDetectionBehavior::autodetect()});
    // Both subscriptions exist before the first buffer is appended, so no event or text is missed.
    auto events = task.result().makeIterator();
    Texts texts = textSubject.subscribe();
    Platform::Concurrency::Task<void> consumer(
        [weak = weak_from_this(), textSubject, events = std::move(events)]() mutable {
            // Checked once before reading. The loop itself uses only the captured broadcast and
            // events, so it does not keep the service alive.
            if (weak.expired()) {
                return;
            }
            try {
                while (auto event = events.next()) {
                    // A partial result keeps the loop going; a final one sends its text before
                    // closing the stream, and a failure closes it without a text.
                    switch (event->eventCase()) {
                    case SpeechRecognitionEvent::Case::partial:
                        textSubject.send(event->result()->formattedString);
                        break;
                    case SpeechRecognitionEvent::Case::final:
                        textSubject.send(event->result()->formattedString);
                        textSubject.finish();
                        return;
                    case SpeechRecognitionEvent::Case::failed:
                        textSubject.finish();
                        return;
                    }
                }
            } catch (...) {
                textSubject.finish();
            }
        });
    // Published only once the recogniser has accepted the request, so request() does not hand out
    // one that has no task.
    std::lock_guard lock(mutex_);
    request_ = std::move(request);
    task_ = task;
    consumerTask_ = std::move(consumer);
    return texts;
}

void TranscriptionService::stop() {
    std::optional<SpeechRecognitionTask> task;
    std::optional<Platform::Concurrency::Task<void>> consumer;
    std::optional<AsyncBroadcast<std::string>> textSubject;
    {
        // Everything is moved out under the lock and ended after it, so code run by these calls
        // can use request() or task() without a deadlock. A second stop() finds nothing left to
        // end.
        std::lock_guard lock(mutex_);
        task.swap(task_);
        consumer.swap(consumerTask_);
        textSubject.swap(textSubject_);
        request_.reset();
    }
    if (task) {
        task->finish();
    }
    if (consumer) {
        consumer->cancel();
    }
    // The cancelled consumer may never reach a final event, so the texts are ended here for those
    // still iterating.
    if (textSubject) {
        textSubject->finish();
    }
}

} // namespace RuvoModule
