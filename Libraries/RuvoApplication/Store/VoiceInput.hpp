#pragma once

#include <DXRedux/ActionType.hpp>
#include <DXRedux/StoreFunctions.hpp>

#include <Platform/Core/Error.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace RuvoApplication {

/// Why dictation stopped. Equal when of the same case with equal texts.
class RecognitionError : public Platform::Core::Error {
public:
    enum class Case { audioSessionFailed, recognitionFailed, permissionDenied };

    [[nodiscard]] static RecognitionError audioSessionFailed(std::string text) {
        return RecognitionError(Case::audioSessionFailed, std::move(text));
    }
    [[nodiscard]] static RecognitionError recognitionFailed(std::string text) {
        return RecognitionError(Case::recognitionFailed, std::move(text));
    }
    [[nodiscard]] static RecognitionError permissionDenied() { return RecognitionError(Case::permissionDenied, {}); }

    [[nodiscard]] Case kind() const { return case_; }
    /// The failure's text; empty for `permissionDenied`.
    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] std::string description() const override;

    friend bool operator==(const RecognitionError& a, const RecognitionError& b) {
        return a.case_ == b.case_ && a.text_ == b.text_;
    }

private:
    RecognitionError(Case kind, std::string text) : case_(kind), text_(std::move(text)) {}

    Case case_;
    std::string text_;
};

/// The level meter at rest: six levels of 0.0.
inline const std::vector<float> silentEqualizer(6, 0.0F);

/// The dictation state the chat input shows.
struct VoiceInputState {
    bool isRunning = false;
    std::vector<float> equalizerData = silentEqualizer;
    std::string transcription;
    std::optional<RecognitionError> error;

    friend bool operator==(const VoiceInputState&, const VoiceInputState&) = default;
};

/// The chat screen's dictation commands; they drive the voice-input middleware and change no state.
class VoiceInputAction final : public DXRedux::ActionType {
public:
    enum class Case { start, stopRecognitionIfNeeded };

    explicit VoiceInputAction(Case kind) : case_(kind) {}
    [[nodiscard]] Case kind() const { return case_; }

    friend bool operator==(const VoiceInputAction& a, const VoiceInputAction& b) { return a.case_ == b.case_; }

private:
    Case case_;
};

/// What the voice-input middleware reports of a recognition.
class VoiceInputUpdateAction final : public DXRedux::ActionType {
public:
    struct SetEqualizerData {
        std::vector<float> levels;
    };
    struct SetTranscription {
        std::string text;
    };
    struct Fail {
        RecognitionError error;
    };
    struct RunRecognition {};
    struct Complete {};
    using Value = std::variant<SetEqualizerData, SetTranscription, Fail, RunRecognition, Complete>;

    [[nodiscard]] static VoiceInputUpdateAction setEqualizerData(std::vector<float> levels) {
        return VoiceInputUpdateAction(SetEqualizerData{std::move(levels)});
    }
    [[nodiscard]] static VoiceInputUpdateAction setTranscription(std::string text) {
        return VoiceInputUpdateAction(SetTranscription{std::move(text)});
    }
    [[nodiscard]] static VoiceInputUpdateAction fail(RecognitionError error) {
        return VoiceInputUpdateAction(Fail{std::move(error)});
    }
    [[nodiscard]] static VoiceInputUpdateAction runRecognition() { return VoiceInputUpdateAction(RunRecognition{}); }
    [[nodiscard]] static VoiceInputUpdateAction complete() { return VoiceInputUpdateAction(Complete{}); }

    [[nodiscard]] const Value& value() const { return value_; }

private:
    explicit VoiceInputUpdateAction(Value value) : value_(std::move(value)) {}

    Value value_;
};

/// Applies one update to the dictation state, whether or not recognition runs.
[[nodiscard]] VoiceInputState reduce(VoiceInputState state, const VoiceInputUpdateAction& update);

} // namespace RuvoApplication
