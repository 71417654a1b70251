/*
 * Pins down the library's small value types and the way a task reads its events, without an
 * engine. The task tests keep a copy of the broadcast they hand over, and what they send through
 * it reaches the task's iterations. As nothing is replayed, they wait for `final()` to subscribe
 * before sending.
 */
#include <RuvoTranscription/LanguageDetectionBehavior.hpp>
#include <RuvoTranscription/SpeechAutorizationStatus.hpp>
#include <RuvoTranscription/SpeechRecognitionTask.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace RuvoTranscription {
namespace {

// The two actions do nothing, so `finish()` on such a task does not end its events; the test does
// that through its own copy of the broadcast.
SpeechRecognitionTask taskOver(SpeechRecognitionTask::Events events) {
    return SpeechRecognitionTask({.cancel = [] {}, .finish = [] {}}, std::move(events));
}

TEST(TranscriptionError, DescriptionsAreExact) {
    struct Case {
        TranscriptionError error;
        const char* description;
    };
    // An empty message still leaves the colon and the space after the case name.
    const Case cases[] = {
        {TranscriptionError::decodingFailed("No final result"), "decodingFailed: No final result"},
        {TranscriptionError::decodingFailed(""), "decodingFailed: "},
        {TranscriptionError::authorizationDenied(), "authorizationDenied"},
        {TranscriptionError::engineUnavailable(), "engineUnavailable"},
        {TranscriptionError::canceled(), "canceled"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.errorDescription(), c.description);
        EXPECT_EQ(c.error.description(), c.description);
    }
    // Two errors of the same case differ when their messages do.
    EXPECT_EQ(TranscriptionError::decodingFailed("a"), TranscriptionError::decodingFailed("a"));
    EXPECT_NE(TranscriptionError::decodingFailed("a"), TranscriptionError::decodingFailed("b"));
    EXPECT_NE(TranscriptionError::canceled(), TranscriptionError::engineUnavailable());
}

TEST(LanguageDetectionBehavior, OnlyDefinedHasACode) {
    EXPECT_EQ(LanguageDetectionBehavior::autodetect().languageCode(), std::nullopt);
    EXPECT_EQ(LanguageDetectionBehavior::defined("en").languageCode(), "en");
}

TEST(SpeechAutorizationStatus, MapsThePlatformsRawValues) {
    // 0 to 3 each have a status of their own; 4 and -1 lie just outside and fall back to
    // `notDetermined`, so neither counts as permission.
    const std::pair<int, SpeechAutorizationStatus> cases[] = {
        {0, SpeechAutorizationStatus::notDetermined}, {1, SpeechAutorizationStatus::denied},
        {2, SpeechAutorizationStatus::restricted},    {3, SpeechAutorizationStatus::authorized},
        {4, SpeechAutorizationStatus::notDetermined}, {-1, SpeechAutorizationStatus::notDetermined},
    };
    for (const auto& [raw, status] : cases) {
        EXPECT_EQ(speechAutorizationStatus(raw), status) << raw;
    }
}

TEST(SpeechRecognitionTask, FinalPassesOverPartialResultsAndFailures) {
    const SpeechRecognitionResult hello{"hello", "en"};
    SpeechRecognitionTask::Events events;
    const auto task = taskOver(events);
    Platform::Concurrency::Task<SpeechRecognitionResult> waiting([task] { return task.final(); });
    // Until the waiting call has subscribed, events sent would be lost to it, and with the final
    // one lost it would wait for ever.
    while (events.subscriberCount() == 0) {
        std::this_thread::yield();
    }
    events.send(SpeechRecognitionEvent::partial({"hel", "en"}));
    // A failure is passed over like a partial result: it neither makes `final()` throw nor ends
    // its wait.
    events.send(SpeechRecognitionEvent::failed(TranscriptionError::decodingFailed("glitch")));
    events.send(SpeechRecognitionEvent::final(hello));
    // The broadcast is never finished here; the final event alone releases the call.
    EXPECT_EQ(waiting.value(), hello);
}

TEST(SpeechRecognitionTask, FinalFailsWhenTheEventsEndWithoutOne) {
    SpeechRecognitionTask::Events events;
    const auto task = taskOver(events);
    Platform::Concurrency::Task<SpeechRecognitionResult> waiting([task] { return task.final(); });
    while (events.subscriberCount() == 0) {
        std::this_thread::yield();
    }
    events.send(SpeechRecognitionEvent::partial({"hel", "en"}));
    // The end of the events, not the partial result before it, makes the waiting call throw.
    events.finish();
    try {
        (void)waiting.value();
        ADD_FAILURE() << "no error";
    } catch (const TranscriptionError& error) {
        EXPECT_EQ(error, TranscriptionError::decodingFailed("No final result"));
    }
}

TEST(SpeechRecognitionTask, ALateIterationSeesOnlyLaterEventsAndTwoAtOnceSeeEach) {
    SpeechRecognitionTask::Events events;
    const auto task = taskOver(events);
    auto early = task.result().makeIterator();
    events.send(SpeechRecognitionEvent::partial({"one", "en"}));
    // Starts between the two sends, so `early` gets "one" and "two" while `late` gets "two" alone.
    auto late = task.result().makeIterator();
    events.send(SpeechRecognitionEvent::partial({"two", "en"}));
    events.finish();
    // Events are kept for an iterator until it reads them, so reading may begin after the
    // broadcast has finished, and the end shows only after the last of them.
    EXPECT_EQ(early.next(), SpeechRecognitionEvent::partial({"one", "en"}));
    EXPECT_EQ(early.next(), SpeechRecognitionEvent::partial({"two", "en"}));
    EXPECT_EQ(early.next(), std::nullopt);
    EXPECT_EQ(late.next(), SpeechRecognitionEvent::partial({"two", "en"}));
    EXPECT_EQ(late.next(), std::nullopt);
}

} // namespace
} // namespace RuvoTranscription
