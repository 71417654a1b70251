/*
 * Listens through a fresh iteration, so a final event sent before the call is missed, and the wait
 * then lasts until the events end.
 */
#include <RuvoTranscription/SpeechRecognitionTask.hpp>

namespace RuvoTranscription {

SpeechRecognitionResult SpeechRecognitionTask::final() const {
    auto events = result_.makeIterator();
    while (auto event = events.next()) {
        if (event->eventCase() == SpeechRecognitionEvent::Case::final) {
            return *event->result();
        }
    }
    throw TranscriptionError::decodingFailed("No final result");
}

} // namespace RuvoTranscription
