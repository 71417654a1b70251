/*
 * Folds voice-input updates into the dictation state and renders a recognition error as text.
 * `reduce` changes its own copy of the state and picks the branch by the variant's alternative, so
 * an alternative added without an overload here stops the build.
 */
#include <RuvoApplication/Store/VoiceInput.hpp>

namespace RuvoApplication {

std::string RecognitionError::description() const {
    switch (case_) {
    case Case::audioSessionFailed:
        return "audioSessionFailed(" + text_ + ")";
    case Case::recognitionFailed:
        return "recognitionFailed(" + text_ + ")";
    case Case::permissionDenied:
        return "permissionDenied";
    }
    // Reached only if `case_` holds no enumerator; it keeps every path returning a value.
    return "permissionDenied";
}

VoiceInputState reduce(VoiceInputState state, const VoiceInputUpdateAction& update) {
    struct Visitor {
        VoiceInputState& state;
        void operator()(const VoiceInputUpdateAction::SetEqualizerData& set) const { state.equalizerData = set.levels; }
        void operator()(const VoiceInputUpdateAction::SetTranscription& set) const { state.transcription = set.text; }
        void operator()(const VoiceInputUpdateAction::Fail& fail) const {
            // The reset comes first because it also clears `error`; it drops the text, the levels
            // and `isRunning` of the session that failed.
            state = VoiceInputState{};
            state.error = fail.error;
        }
        void operator()(const VoiceInputUpdateAction::RunRecognition&) const {
            // Levels and transcription stay as the last session left them; only a completion or a
            // failure resets them.
            state.isRunning = true;
            state.error.reset();
        }
        void operator()(const VoiceInputUpdateAction::Complete&) const { state = VoiceInputState{}; }
    };
    std::visit(Visitor{state}, update.value());
    return state;
}

} // namespace RuvoApplication
