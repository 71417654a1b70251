/*
 * Stands in for speech recognition so that a test decides what happens and when. The engine keeps
 * one shared record per started task: the code under test raises its counters through callbacks,
 * and the test answers through its events. A bounded wait on the main run loop then lets the work
 * those events set off take effect. One mutex guards the list of records and the pending error,
 * while availability and the counters are atomics that need no lock.
 */
#pragma once

#include <RuvoModule/Voice/VoiceInputMiddleware.hpp>

#include <RuvoTranscription/TrascriptionEngine.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace RuvoModule::Testing {

/// One recognition of the fake engine: the test sends its events and reads what reached it.
struct FakeRecognition {
    RuvoTranscription::SpeechRecognitionTask::Events events;
    // Counts real buffers; an empty optional reaching the consumer adds nothing.
    std::atomic<int> appendedBuffers = 0;
    std::atomic<int> finishCount = 0;
    std::atomic<int> cancelCount = 0;
};

/// A recogniser whose recognitions the test drives; it can be unavailable or refuse to start.
class FakeRecognitionEngine final : public RuvoTranscription::TrascriptionEngine {
public:
    // Read by isAvailable() alone. makeTask() does not consult it, so a task still starts while it
    // is false.
    std::atomic<bool> available = true;

    // Arms a single failure. A second call before the next makeTask() replaces the first error.
    void failNextTask(RuvoTranscription::TranscriptionError error) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(error);
    }
    // Hands out a copy of the list taken under the lock. The records themselves are shared, so
    // their counters keep moving after the call.
    [[nodiscard]] std::vector<std::shared_ptr<FakeRecognition>> recognitions() const {
        std::lock_guard lock(mutex_);
        return recognitions_;
    }

    [[nodiscard]] bool isAvailable() const override { return available; }
    [[nodiscard]] std::set<Platform::Foundation::Locale::LanguageCode> supportedLanguages() const override {
        return {"en"};
    }
    [[nodiscard]] RuvoTranscription::SpeechRecognitionTask
    makeTask(const RuvoTranscription::SpeechRecognitionRequest& request,
             const RuvoTranscription::SpeechRecognitionTask::Configuration&) override {
        std::lock_guard lock(mutex_);
        // The error is cleared before it is thrown, so the following call succeeds. A refused task
        // installs no consumer and leaves no entry in recognitions().
        if (failure_) {
            auto error = std::move(*failure_);
            failure_.reset();
            throw error;
        }
        auto recognition = std::make_shared<FakeRecognition>();
        request.audioBuffer()->installConsumer([recognition](std::optional<Platform::Speech::AudioPCMBuffer> buffer) {
            if (buffer) {
                ++recognition->appendedBuffers;
            }
        });
        recognitions_.push_back(recognition);
        return RuvoTranscription::SpeechRecognitionTask(
            {[recognition] { ++recognition->cancelCount; }, [recognition] { ++recognition->finishCount; }},
            recognition->events);
    }

private:
    mutable std::mutex mutex_;
    std::optional<RuvoTranscription::TranscriptionError> failure_; // guarded by mutex_
    std::vector<std::shared_ptr<FakeRecognition>> recognitions_;   // guarded by mutex_
};

/// Runs main-thread jobs until `done` holds. Fails the test instead of hanging when it never does.
inline bool runMainUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        Platform::Concurrency::MainRunLoop::main().runUntilIdle();
        // Tested after the queue has run and before the deadline is looked at, so a condition that
        // comes true on the last pass still counts.
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the condition never held";
            return false;
        }
        std::this_thread::yield();
    }
}

} // namespace RuvoModule::Testing
