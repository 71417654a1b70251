/*
 * Turns a transcription error into text: `decodingFailed` is followed by its message, the others
 * are the bare case name, and a value outside the enum gives an empty string.
 */
#include <RuvoTranscription/TranscriptionError.hpp>

namespace RuvoTranscription {

std::string TranscriptionError::errorDescription() const {
    switch (case_) {
    case Case::decodingFailed:
        return "decodingFailed: " + message_;
    case Case::authorizationDenied:
        return "authorizationDenied";
    case Case::engineUnavailable:
        return "engineUnavailable";
    case Case::canceled:
        return "canceled";
    }
    return {};
}

} // namespace RuvoTranscription
