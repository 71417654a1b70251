/*
 * Drives the engine through a scripted platform service and a hand-moved clock, so that results,
 * errors and the two-second limit after a finish fall at exact points. A test makes a task from
 * the fixture, starts an iteration, plays platform callbacks through the scripted task and
 * compares the events that come out. The iteration has to start before the callbacks, because
 * events are not replayed. A drained script must also close with something that ends the events: a
 * final result, a cancel or, for a file, an error.
 */
#include "FakeSpeechService.hpp"

#include <RuvoTranscription/AppleSpeechTrascriptionEngine.hpp>
#include <RuvoTranscription/SpeechRecognizer.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace RuvoTranscription {
namespace {

using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
using Platform::Foundation::Locale;
using Testing::FakeSpeechService;
using Testing::ScriptedTask;

using Events = std::vector<SpeechRecognitionEvent>;

const SpeechRecognitionTask::Configuration autodetect{LanguageDetectionBehavior::autodetect()};

// Blocks until the events end, so something must already have ended them or be about to do so from
// another thread. The events come back in the order received.
Events drain(SpeechRecognitionTask::Events::Iterator& iterator) {
    Events events;
    while (auto event = iterator.next()) {
        events.push_back(std::move(*event));
    }
    return events;
}

// Spins until the task has at least `count` iterations under way. A `final()` running on another
// thread subscribes at a moment the test cannot predict, and a result sent before that would never
// reach it.
void waitForIterations(const SpeechRecognitionTask& task, std::size_t count) {
    while (task.result().subscriberCount() < count) {
        std::this_thread::yield();
    }
}

// The order of the members matters: `service` and `clock` are initialised before `engine`, whose
// constructor receives them.
struct Fixture {
    std::shared_ptr<FakeSpeechService> service = std::make_shared<FakeSpeechService>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    AppleSpeechTrascriptionEngine engine;
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> audio =
        std::make_shared<SpeechAudioBufferRecognitionRequest>();

    explicit Fixture(const char* locale = "en_US") : engine(Locale(locale), service, clock) {}

    // Tasks made here share the fixture's one `audio` request, whatever their configuration.
    SpeechRecognitionTask bufferTask(const SpeechRecognitionTask::Configuration& configuration = autodetect) {
        return engine.makeTask(SpeechRecognitionRequest::audioBuffer(audio), configuration);
    }
    SpeechRecognitionTask fileTask() {
        return engine.makeTask(SpeechRecognitionRequest::file({Platform::Foundation::URL::fileURL("/tmp/speech.wav")}),
                               autodetect);
    }
    // The index counts platform tasks in the order they were made. `at` throws when the engine has
    // not made that many, so a missing task fails the test instead of reading past the end.
    ScriptedTask& platformTask(std::size_t index = 0) { return *service->recognizer->tasks.at(index); }
};

TEST(AppleSpeechTrascriptionEngine, WithoutARecognizerItIsUnavailable) {
    auto service = std::make_shared<FakeSpeechService>(false);
    auto engine = std::make_shared<AppleSpeechTrascriptionEngine>(Locale("en_US"), service);
    SpeechRecognizer recognizer(engine);
    EXPECT_FALSE(recognizer.isAvailable());
    EXPECT_EQ(engine->speechRecognizer(), nullptr);
    // The wrapper adds no handling of its own, so the engine's error is expected to arrive here
    // unchanged.
    try {
        (void)recognizer.recoginitionTask(
            SpeechRecognitionRequest::audioBuffer(std::make_shared<SpeechAudioBufferRecognitionRequest>()), autodetect);
        ADD_FAILURE() << "no error";
    } catch (const TranscriptionError& error) {
        EXPECT_EQ(error.description(), "engineUnavailable");
    }
}

TEST(AppleSpeechTrascriptionEngine, SupportedLanguagesAreTheLocalesCodes) {
    auto service = std::make_shared<FakeSpeechService>(
        true, std::vector<Locale>{Locale("en_US"), Locale("en_GB"), Locale("de_DE"), Locale("C")});
    AppleSpeechTrascriptionEngine engine(Locale("en_US"), service);
    EXPECT_TRUE(engine.isAvailable());
    // Four locales give two codes: `en_US` and `en_GB` fall together as `en`, `de_DE` gives `de`,
    // and `C` has no language to add.
    EXPECT_EQ(engine.supportedLanguages(), (std::set<std::string>{"de", "en"}));
    // These static calls receive only the kind, so the fake service made above is not handed to
    // them.
    EXPECT_EQ(SpeechRecognizer::authorizationStatus(SpeechRecognizer::Engine::appleSpeech),
              SpeechAutorizationStatus::authorized);
    EXPECT_EQ(SpeechRecognizer::authorizationRequest(SpeechRecognizer::Engine::appleSpeech),
              SpeechAutorizationStatus::authorized);
}

TEST(AppleSpeechTrascriptionEngine, SetsUpThePlatformRequestAndFeedsItTheAppendedAudio) {
    Fixture fixture;
    const auto task = fixture.bufferTask();
    auto& platform = fixture.platformTask();
    auto* request = dynamic_cast<Platform::Speech::BufferRecognitionRequest*>(platform.request.get());
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->shouldReportPartialResults());
    EXPECT_EQ(request->taskHint(), Platform::Speech::TaskHint::dictation);
    fixture.audio->append(Platform::Speech::AudioPCMBuffer(48000, 2, {0.1f, 0.2f}));
    // Besides checking the state, this call waits for the request's queued steps. Without it
    // `take` could run before the appended buffer has reached the platform request.
    EXPECT_FALSE(fixture.audio->isCompleted());
    std::vector<Platform::Speech::AudioPCMBuffer> taken;
    // False says that the audio has not ended yet; after a finish the same call returns true.
    EXPECT_FALSE(request->take(taken));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].sampleRate(), 48000);
}

TEST(AppleSpeechTrascriptionEngine, ALocaleWithoutALanguageGivesEnglishResults) {
    Fixture fixture("C");
    const auto task = fixture.bufferTask();
    // Made before the first callback, so that both results are seen.
    auto events = task.result().makeIterator();
    fixture.platformTask().partial("hello");
    fixture.platformTask().final("hello there");
    EXPECT_EQ(drain(events), (Events{SpeechRecognitionEvent::partial({"hello", "en"}),
                                     SpeechRecognitionEvent::final({"hello there", "en"})}));
}

TEST(AppleSpeechTrascriptionEngine, AFinalResultEndsTheEventsAndAnswersAWaitingFinal) {
    Fixture fixture("en_GB");
    const auto task = fixture.bufferTask();
    // `final()` blocks, so it runs in a task of its own while this thread plays the platform.
    Task<SpeechRecognitionResult> waiting([task] { return task.final(); });
    waitForIterations(task, 1);
    fixture.platformTask().final("clean my disk");
    // The region is dropped: the locale `en_GB` labels its results `en`.
    EXPECT_EQ(waiting.value(), (SpeechRecognitionResult{"clean my disk", "en"}));
    EXPECT_TRUE(task.result().isFinished());
}

TEST(AppleSpeechTrascriptionEngine, APlatformErrorIsOneFailedEventAndTheAudioTaskStaysOpen) {
    Fixture fixture;
    const auto task = fixture.bufferTask();
    auto events = task.result().makeIterator();
    fixture.platformTask().error("The audio could not be decoded.");
    // With live audio a platform error becomes a failed event but does not end the stream, so the
    // partial result sent next is still delivered.
    EXPECT_FALSE(task.result().isFinished());
    fixture.platformTask().partial("still here");
    // Nothing else in this script ends the events; without the cancel `drain` would block.
    task.cancel();
    const Events seen = drain(events);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].error()->description(), "decodingFailed: The audio could not be decoded.");
    EXPECT_EQ(seen[1], SpeechRecognitionEvent::partial({"still here", "en"}));
}

TEST(AppleSpeechTrascriptionEngine, FinishWaitsForTheFinalResultItAsksFor) {
    Fixture fixture;
    const auto task = fixture.bufferTask();
    auto events = task.result().makeIterator();
    fixture.platformTask().partial("clean");
    task.finish();
    // A finish completes the caller's audio request and is passed on to the platform task, yet the
    // events stay open for the final result still to come.
    EXPECT_TRUE(fixture.audio->isCompleted());
    EXPECT_TRUE(fixture.platformTask().wasFinished());
    EXPECT_FALSE(task.result().isFinished());
    // The engine's wait has to be asleep on the clock before time moves, or the advance would not
    // count towards it.
    fixture.clock->waitForSleepers(1);
    // One millisecond short of the 2000 ms limit, so the final result still arrives in time.
    fixture.clock->advance(Platform::Concurrency::Duration::milliseconds(1999));
    fixture.platformTask().final("clean my disk");
    EXPECT_EQ(drain(events), (Events{SpeechRecognitionEvent::partial({"clean", "en"}),
                                     SpeechRecognitionEvent::final({"clean my disk", "en"})}));
}

TEST(AppleSpeechTrascriptionEngine, FinishEndsThePlatformAudioOnlyAfterTheBuffersAppendedBeforeIt) {
    Fixture fixture;
    const auto task = fixture.bufferTask();
    // Each buffer holds 160 mono samples at 16000 Hz, which is 10 ms, so half a second of audio is
    // queued just before the finish.
    for (int i = 0; i < 50; ++i) {
        fixture.audio->append(Platform::Speech::AudioPCMBuffer(16000, 1, std::vector<float>(160, 0.1f)));
    }
    task.finish();
    // Waits for the queued steps as well, so that the appends and the end mark have been delivered
    // before `take` looks.
    EXPECT_TRUE(fixture.audio->isCompleted());
    auto* request = dynamic_cast<Platform::Speech::BufferRecognitionRequest*>(fixture.platformTask().request.get());
    std::vector<Platform::Speech::AudioPCMBuffer> taken;
    // True reports the end of the audio. Together with the count of 50 it shows that the end did
    // not overtake a buffer appended earlier.
    EXPECT_TRUE(request->take(taken));
    EXPECT_EQ(taken.size(), 50u);
    EXPECT_TRUE(fixture.platformTask().wasFinished());
    EXPECT_FALSE(fixture.platformTask().wasCancelled());
}

TEST(AppleSpeechTrascriptionEngine, WithoutAFinalResultFinishEndsTheEventsAfterTwoSeconds) {
    Fixture fixture;
    const auto task = fixture.bufferTask();
    Task<SpeechRecognitionResult> waiting([task] { return task.final(); });
    waitForIterations(task, 1);
    task.finish();
    fixture.clock->waitForSleepers(1);
    // At 1999 ms the events must still be open; the single millisecond below completes 2000 and
    // closes them. The two steps fix the limit from both sides.
    fixture.clock->advance(Platform::Concurrency::Duration::milliseconds(1999));
    EXPECT_FALSE(task.result().isFinished());
    fixture.clock->advance(Platform::Concurrency::Duration::milliseconds(1));
    // No final event was sent, so the end of the events makes the waiting `final()` throw, and
    // `value()` passes that error on.
    try {
        (void)waiting.value();
        ADD_FAILURE() << "no error";
    } catch (const TranscriptionError& error) {
        EXPECT_EQ(error.description(), "decodingFailed: No final result");
    }
    // The platform may still answer after the limit has passed; the stream has to stay finished.
    fixture.platformTask().final("too late");
    EXPECT_TRUE(task.result().isFinished());
}

TEST(AppleSpeechTrascriptionEngine, CancelEndsAtOnceAndDropsLaterResults) {
    struct Case {
        const char* name;
        bool file;
    };
    // Both kinds of request go through the same steps; only the effect on the audio request
    // differs.
    for (const Case c : {Case{"audio buffer", false}, Case{"file", true}}) {
        Fixture fixture;
        const auto task = c.file ? fixture.fileTask() : fixture.bufferTask();
        auto events = task.result().makeIterator();
        task.cancel();
        EXPECT_TRUE(fixture.platformTask().wasCancelled()) << c.name;
        // The scripted task still calls the handler after a cancel, so it is the engine that has
        // to drop this result.
        fixture.platformTask().final("too late");
        EXPECT_TRUE(drain(events).empty()) << c.name;
        // Cancelling live recognition also completes its audio request. The file task was never
        // given `fixture.audio`, which therefore stays open.
        EXPECT_EQ(fixture.audio->isCompleted(), !c.file) << c.name;
    }
}

TEST(AppleSpeechTrascriptionEngine, AFileTaskEndsAfterAnErrorAndIgnoresFinish) {
    Fixture fixture;
    const auto task = fixture.fileTask();
    auto* request = dynamic_cast<Platform::Speech::FileRecognitionRequest*>(fixture.platformTask().request.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->path(), "/tmp/speech.wav");
    auto events = task.result().makeIterator();
    // For a file, a finish neither reaches the platform task nor ends the events, so the partial
    // result below is still delivered.
    task.finish();
    EXPECT_FALSE(fixture.platformTask().wasFinished());
    fixture.platformTask().partial("clean");
    fixture.platformTask().error("not a RIFF WAVE file");
    // The error ends a file's events by itself, unlike with live audio; `drain` returns here
    // without a cancel or a final result.
    EXPECT_EQ(drain(events),
              (Events{SpeechRecognitionEvent::partial({"clean", "en"}),
                      SpeechRecognitionEvent::failed(TranscriptionError::decodingFailed("not a RIFF WAVE file"))}));
}

TEST(AppleSpeechTrascriptionEngine, DroppingTheTaskStopsTheRecognitionAndEndsItsEvents) {
    Fixture fixture;
    std::optional<SpeechRecognitionTask> task = fixture.bufferTask();
    // A copy of the events outlives the task here but does not keep the recognition running.
    // Resetting the only task is what cancels the platform task, and the iterator then finds the
    // end.
    auto events = task->result();
    auto iterator = events.makeIterator();
    task.reset();
    EXPECT_TRUE(fixture.platformTask().wasCancelled());
    EXPECT_EQ(iterator.next(), std::nullopt);
}

TEST(AppleSpeechTrascriptionEngine, TwoConfigurationsGiveEqualEvents) {
    Fixture fixture;
    // Each run makes a new platform task on the same recogniser, so `index` has to match the order
    // of the runs: 0, then 1.
    const auto run = [&](const SpeechRecognitionTask::Configuration& configuration, std::size_t index) {
        const auto task = fixture.bufferTask(configuration);
        auto events = task.result().makeIterator();
        fixture.platformTask(index).partial("clean");
        fixture.platformTask(index).error("glitch");
        fixture.platformTask(index).final("clean it");
        return drain(events);
    };
    const Events detected = run(autodetect, 0);
    // The partial result, the error and the final result make three events, as an error does not
    // end live audio.
    EXPECT_EQ(detected.size(), 3u);
    // Equality takes in the language of each result, so asking for `de` must not change how the
    // text is labelled.
    EXPECT_EQ(detected, run({LanguageDetectionBehavior::defined("de")}, 1));
}

} // namespace
} // namespace RuvoTranscription

namespace RuvoTranscription {
namespace {

TEST(SpeechRecognizer, TheAppleSpeechKindUsesTheSystemEngineForTheCurrentLocale) {
    SpeechRecognizer recognizer(SpeechRecognizer::Engine::appleSpeech);
    // The recogniser holds its engine through the interface, so the cast is what shows which
    // engine the kind produced.
    const auto* engine = dynamic_cast<const AppleSpeechTrascriptionEngine*>(recognizer.engine().get());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->locale(), Locale::current());
    EXPECT_EQ(std::hash<SpeechRecognizer::Engine>()(SpeechRecognizer::Engine::appleSpeech),
              std::hash<SpeechRecognizer::Engine>()(SpeechRecognizer::Engine::appleSpeech));
}

} // namespace
} // namespace RuvoTranscription
