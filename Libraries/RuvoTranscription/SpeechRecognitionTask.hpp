#pragma once

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <RuvoTranscription/LanguageDetectionBehavior.hpp>
#include <RuvoTranscription/SpeechRecognitionEvent.hpp>

#include <functional>

namespace RuvoTranscription {

/// One running recognition, made by an engine. Copies steer and observe the same recognition.
class SpeechRecognitionTask {
public:
    /// The engine's two actions.
    struct Delegate {
        std::function<void()> cancel;
        std::function<void()> finish;
    };

    struct Configuration {
        LanguageDetectionBehavior languageDetectionBehavior;
    };

    /// Shared, without replay: each iteration receives the events sent after it starts. Never fails; the engine
    /// ends it.
    using Events = Platform::Concurrency::AsyncBroadcast<SpeechRecognitionEvent>;

    SpeechRecognitionTask(Delegate delegate, Events result)
        : delegate_(std::move(delegate)), result_(std::move(result)) {}

    [[nodiscard]] const Events& result() const { return result_; }
    [[nodiscard]] const Delegate& delegate() const { return delegate_; }

    /// Stops listening. Synchronous; any thread.
    void finish() const { delegate_.finish(); }
    /// Abandons the recognition. Synchronous; any thread.
    void cancel() const { delegate_.cancel(); }

    /// Waits for the definitive result, passing over partial results and failures. Throws `decodingFailed`
    /// "No final result" when the events end first.
    [[nodiscard]] SpeechRecognitionResult final() const;

private:
    Delegate delegate_;
    Events result_;
};

} // namespace RuvoTranscription
