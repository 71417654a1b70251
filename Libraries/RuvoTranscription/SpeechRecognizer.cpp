/*
 * Turns an engine kind into the Apple speech engine: the constructor builds one for the current
 * locale, while the two authorisation functions go to its static members and need no instance.
 */
#include <RuvoTranscription/AppleSpeechTrascriptionEngine.hpp>
#include <RuvoTranscription/SpeechRecognizer.hpp>

namespace RuvoTranscription {

SpeechRecognizer::SpeechRecognizer(Engine kind) {
    switch (kind) {
    case Engine::appleSpeech:
        engine_ = std::make_shared<AppleSpeechTrascriptionEngine>(Platform::Foundation::Locale::current());
        break;
    }
}

SpeechAutorizationStatus SpeechRecognizer::authorizationStatus(Engine kind) {
    switch (kind) {
    case Engine::appleSpeech:
        return AppleSpeechTrascriptionEngine::authorizationStatus();
    }
    // Reached only by a value outside the enumeration, since the listed kind returns above.
    return SpeechAutorizationStatus::notDetermined;
}

SpeechAutorizationStatus SpeechRecognizer::authorizationRequest(Engine kind) {
    switch (kind) {
    case Engine::appleSpeech:
        return AppleSpeechTrascriptionEngine::authorizationRequest();
    }
    return SpeechAutorizationStatus::notDetermined;
}

} // namespace RuvoTranscription
