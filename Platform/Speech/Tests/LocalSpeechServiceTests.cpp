/*
 * Exercises the offline English service, the audio queue and a file recognition that fails. The
 * locale and file-error tests need the model in its default folder, because makeRecognizer gives
 * null without it. The handler is called on another thread, so the file test waits on a condition
 * variable before it looks at what was heard.
 */
#include <Platform/Speech/SpeechService.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace Platform::Speech {
namespace {

using Foundation::Locale;

TEST(LocalSpeechService, RecognisesEnglishAndLocalesWithoutALanguageWhileTheModelIsInstalled) {
    LocalSpeechService service;
    // Ends the test here when the model is absent, so the folder is reported once instead of a
    // failure for each English case.
    ASSERT_TRUE(service.isModelInstalled()) << LocalSpeechService::defaultModelFolder();
    struct Case {
        const char* locale;
        bool recognised;
    };
    const Case cases[] = {{"en_US.UTF-8", true}, {"en_GB", true},        {"C", true},
                          {"POSIX", true},       {"de_DE.UTF-8", false}, {"uk", false}};
    for (const Case& c : cases) {
        const auto recognizer = service.makeRecognizer(Locale(c.locale));
        EXPECT_EQ(recognizer != nullptr, c.recognised) << c.locale;
        if (recognizer) {
            EXPECT_TRUE(recognizer->isAvailable());
            EXPECT_EQ(recognizer->locale(), Locale(c.locale));
        }
    }
    EXPECT_EQ(service.supportedLocales(), std::vector<Locale>{Locale("en_US")});
}

TEST(LocalSpeechService, AMissingModelGivesNoRecognizer) {
    LocalSpeechService service("/nonexistent/model");
    EXPECT_FALSE(service.isModelInstalled());
    EXPECT_EQ(service.makeRecognizer(Locale("en_US")), nullptr);
    EXPECT_TRUE(service.supportedLocales().empty());
}

TEST(LocalSpeechService, LinuxAsksNoPermission) {
    LocalSpeechService service;
    EXPECT_EQ(service.authorizationStatus(), AuthorizationStatus::authorized);
    EXPECT_EQ(service.requestAuthorization(), AuthorizationStatus::authorized);
}

TEST(BufferRecognitionRequest, QueuesUntilTheAudioEndsAndWakesItsReader) {
    BufferRecognitionRequest request;
    int wakes = 0;
    request.setWake([&] { ++wakes; });
    request.append(AudioPCMBuffer(16000, 1, {0.1f}));
    request.append(AudioPCMBuffer(16000, 1, {0.2f}));
    std::vector<AudioPCMBuffer> taken;
    EXPECT_FALSE(request.take(taken));
    EXPECT_EQ(taken.size(), 2u);
    request.endAudio();
    request.endAudio();
    request.append(AudioPCMBuffer(16000, 1, {0.3f}));
    // take adds to its argument without clearing it, so the two earlier buffers have to go before
    // the emptiness check below means anything.
    taken.clear();
    EXPECT_TRUE(request.take(taken));
    EXPECT_TRUE(taken.empty());
    // Two appends and the first endAudio make three; the second endAudio and the late append
    // return early, before they reach the callback.
    EXPECT_EQ(wakes, 3);
}

} // namespace
} // namespace Platform::Speech

namespace Platform::Speech {
namespace {

/// What a handler heard, waited for from the test's thread.
struct Heard {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::optional<RecognitionResult>, std::optional<RecognitionError>>> calls; // guarded

    ResultHandler handler() {
        // Captures this, so the object must outlive the last call of the handler.
        return [this](std::optional<RecognitionResult> result, std::optional<RecognitionError> error) {
            {
                std::lock_guard lock(mutex);
                calls.emplace_back(std::move(result), std::move(error));
            }
            changed.notify_all();
        };
    }
    void waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        // The condition is tested before sleeping, so calls that arrived earlier count as well.
        // There is no time limit.
        changed.wait(lock, [&] { return calls.size() >= count; });
    }
};

TEST(LocalRecognizer, AnUnreadableFileIsOneErrorAndNoResult) {
    LocalSpeechService service;
    const auto recognizer = service.makeRecognizer(Foundation::Locale("en_US"));
    ASSERT_NE(recognizer, nullptr);
    Heard heard;
    auto task = recognizer->recognitionTask(std::make_shared<FileRecognitionRequest>("/nonexistent/speech.wav"),
                                            heard.handler());
    heard.waitFor(1);
    // After this no handler call can run, so calls may be read without the mutex, and an
    // unexpected second call would already be in it.
    task.reset(); // joins the decoding thread
    ASSERT_EQ(heard.calls.size(), 1u);
    EXPECT_EQ(heard.calls[0].first, std::nullopt);
    EXPECT_EQ(heard.calls[0].second, RecognitionError{"cannot read /nonexistent/speech.wav"});
}

} // namespace
} // namespace Platform::Speech
