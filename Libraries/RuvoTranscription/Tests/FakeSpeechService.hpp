/*
 * Takes the place of the platform's speech service and lets the test play the recogniser. The
 * engine asks the service for a recogniser and the recogniser for a task, and both keep what they
 * made in public members through which the test reaches it. Results travel one way, when the test
 * calls the engine's handler on its own thread; cancel and finish travel the other way and are
 * merely recorded. No result comes unless the test sends it.
 */
#pragma once

#include <Platform/Speech/SpeechService.hpp>

#include <mutex>
#include <vector>

namespace RuvoTranscription::Testing {

/// A platform task whose results the test hands to the engine's handler.
class ScriptedTask final : public Platform::Speech::RecognitionTask {
public:
    ScriptedTask(std::shared_ptr<Platform::Speech::RecognitionRequest> request, Platform::Speech::ResultHandler handler)
        : request(std::move(request)), handler(std::move(handler)) {}

    // Sets a flag and leaves the handler in place, so a test can still send a result after the
    // cancel and check that it is dropped.
    void cancel() override {
        std::lock_guard lock(mutex);
        cancelled = true;
    }
    void finish() override {
        std::lock_guard lock(mutex);
        finished = true;
    }

    // Calls the handler without holding `mutex`, so a handler that cancels or finishes this task
    // does not deadlock.
    void partial(std::string text) {
        handler(Platform::Speech::RecognitionResult{std::move(text), false}, std::nullopt);
    }
    void final(std::string text) { handler(Platform::Speech::RecognitionResult{std::move(text), true}, std::nullopt); }
    void error(std::string message) { handler(std::nullopt, Platform::Speech::RecognitionError{std::move(message)}); }

    bool wasCancelled() {
        std::lock_guard lock(mutex);
        return cancelled;
    }
    bool wasFinished() {
        std::lock_guard lock(mutex);
        return finished;
    }

    std::shared_ptr<Platform::Speech::RecognitionRequest> request;
    Platform::Speech::ResultHandler handler;

private:
    std::mutex mutex;
    bool cancelled = false; // guarded by mutex
    bool finished = false;  // guarded by mutex
};

class ScriptedRecognizer final : public Platform::Speech::Recognizer {
public:
    explicit ScriptedRecognizer(Platform::Foundation::Locale locale) : locale_(std::move(locale)) {}

    [[nodiscard]] const Platform::Foundation::Locale& locale() const override { return locale_; }
    [[nodiscard]] bool isAvailable() const override { return true; }
    [[nodiscard]] std::shared_ptr<Platform::Speech::RecognitionTask>
    recognitionTask(std::shared_ptr<Platform::Speech::RecognitionRequest> request,
                    Platform::Speech::ResultHandler handler) override {
        auto task = std::make_shared<ScriptedTask>(std::move(request), std::move(handler));
        // The second reference keeps the task, with its flags, readable after the engine has let
        // go of its own.
        tasks.push_back(task);
        return task;
    }

    std::vector<std::shared_ptr<ScriptedTask>> tasks;

private:
    Platform::Foundation::Locale locale_;
};

/// A speech service with a scripted recogniser, or none.
class FakeSpeechService final : public Platform::Speech::SpeechService {
public:
    // With `hasRecognizer` false, `makeRecognizer` returns null, which is how a test gets an
    // unavailable engine.
    explicit FakeSpeechService(bool hasRecognizer = true, std::vector<Platform::Foundation::Locale> supported = {})
        : hasRecognizer_(hasRecognizer), supported_(std::move(supported)) {}

    [[nodiscard]] std::shared_ptr<Platform::Speech::Recognizer>
    makeRecognizer(const Platform::Foundation::Locale& locale) override {
        if (!hasRecognizer_) {
            return nullptr;
        }
        recognizer = std::make_shared<ScriptedRecognizer>(locale);
        return recognizer;
    }
    [[nodiscard]] std::vector<Platform::Foundation::Locale> supportedLocales() const override { return supported_; }
    [[nodiscard]] Platform::Speech::AuthorizationStatus authorizationStatus() const override {
        return Platform::Speech::AuthorizationStatus::authorized;
    }
    Platform::Speech::AuthorizationStatus requestAuthorization() override {
        return Platform::Speech::AuthorizationStatus::authorized;
    }

    // The recogniser made last: a further `makeRecognizer` replaces it, and it stays null until
    // one is made.
    std::shared_ptr<ScriptedRecognizer> recognizer;

private:
    bool hasRecognizer_;
    std::vector<Platform::Foundation::Locale> supported_;
};

} // namespace RuvoTranscription::Testing
