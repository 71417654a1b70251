#pragma once

#include <Platform/Foundation/Locale.hpp>
#include <Platform/Speech/RecognitionRequest.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Speech {

/// A hypothesis of the recogniser: the text so far, or the final text of the utterance.
struct RecognitionResult {
    std::string formattedString;
    bool isFinal = false;
    friend bool operator==(const RecognitionResult&, const RecognitionResult&) = default;
};

/// A recognition error, described for people.
struct RecognitionError {
    std::string localizedDescription;
    friend bool operator==(const RecognitionError&, const RecognitionError&) = default;
};

/// Runs on a thread of the recogniser's, any number of times per task.
using ResultHandler = std::function<void(std::optional<RecognitionResult>, std::optional<RecognitionError>)>;

/// One running recognition. Dropping the last reference cancels it.
class RecognitionTask {
public:
    virtual ~RecognitionTask() = default;
    /// Stops at once; the handler is not called again.
    virtual void cancel() = 0;
    /// Stops taking audio and recognises what was given; the final result follows.
    virtual void finish() = 0;
};

/// A speech recogniser for one locale.
class Recognizer {
public:
    virtual ~Recognizer() = default;

    [[nodiscard]] virtual const Foundation::Locale& locale() const = 0;
    /// Whether a recognition can start now; may change at any time.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    /// Starts recognising `request` (a `FileRecognitionRequest` or a `BufferRecognitionRequest`). Failures,
    /// such as an unreadable file, reach `handler` as errors.
    [[nodiscard]] virtual std::shared_ptr<RecognitionTask> recognitionTask(std::shared_ptr<RecognitionRequest> request,
                                                                           ResultHandler handler) = 0;
};

} // namespace Platform::Speech
