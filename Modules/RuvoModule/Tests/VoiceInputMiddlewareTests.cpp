/*
 * Drives the voice input middleware with a scripted audio engine, a fake recogniser and a
 * recording sound player, and checks the updates it dispatches. The fixture sends an action, then
 * pumps the main run loop until a condition holds, because the middleware does its work after
 * onAction has returned. Dispatched updates are kept as short strings under a mutex, so tests
 * compare whole sequences. The last two tests use AudioSession directly, first with the scripted
 * engine and then with the real sound server if it has a capture source.
 */
#include "Support/VoiceFakes.hpp"

#include <RuvoModule/Voice/AudioSessionError.hpp>
#include <RuvoModule/Voice/PulseAudioEngine.hpp>
#include <RuvoModule/Voice/ScriptedAudioEngine.hpp>
#include <RuvoModule/Voice/TranscriptionService.hpp>
#include <RuvoModule/Voice/VoiceInputMiddleware.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Sounds/Testing/RecordingNamedSoundPlayer.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <numbers>

namespace RuvoModule {
namespace {

using namespace RuvoModule::Testing;
using Platform::Speech::AudioPCMBuffer;
using RuvoApplication::VoiceInputAction;
using RuvoApplication::VoiceInputUpdateAction;
using RuvoTranscription::SpeechAutorizationStatus;
using RuvoTranscription::SpeechRecognitionEvent;
using RuvoTranscription::SpeechRecognitionResult;
using Strings = std::vector<std::string>;

/// The update as a short text: its case, with the text of a transcription or a failure.
std::string describe(const DXRedux::Action& action) {
    // A null result means the action is of another type, which is reported rather than
    // dereferenced.
    const auto* update = DXRedux::actionAs<VoiceInputUpdateAction>(*action);
    if (!update) {
        return "other";
    }
    return std::visit(
        [](const auto& value) -> std::string {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, VoiceInputUpdateAction::SetEqualizerData>) {
                // Silent is tested first and means that every level is 0, which also holds for an
                // empty list. Loud needs at least one level of exactly 1; anything between reads
                // as quiet. The number of levels is appended, as in "setEqualizerData loud 6".
                const bool silent =
                    std::all_of(value.levels.begin(), value.levels.end(), [](float l) { return l == 0; });
                const bool loud = std::any_of(value.levels.begin(), value.levels.end(), [](float l) { return l == 1; });
                return std::string("setEqualizerData ") +
                       (silent ? "silent"
                        : loud ? "loud"
                               : "quiet") +
                       " " + std::to_string(value.levels.size());
            } else if constexpr (std::is_same_v<V, VoiceInputUpdateAction::SetTranscription>) {
                return "setTranscription " + value.text;
            } else if constexpr (std::is_same_v<V, VoiceInputUpdateAction::Fail>) {
                return "fail " + value.error.description();
            } else if constexpr (std::is_same_v<V, VoiceInputUpdateAction::RunRecognition>) {
                return "runRecognition";
            } else {
                // Any alternative not named above ends up here, so a new update case needs its own
                // branch or it will be reported as complete.
                return "complete";
            }
        },
        update->value());
}

// Makes a full-scale 300 Hz sine, mono at 48000 Hz. One period takes 48000 / 300 = 160 samples
// with its peak at sample 40, so 1024 frames hold 6.4 periods and 512 hold 3.2. Even the short
// buffer is therefore far from silent.
AudioPCMBuffer toneBuffer(std::size_t frames) {
    std::vector<float> samples(frames);
    for (std::size_t k = 0; k < frames; ++k) {
        samples[k] = static_cast<float>(std::sin(2 * std::numbers::pi * 300 * static_cast<double>(k) / 48000));
    }
    return AudioPCMBuffer(48000, 1, std::move(samples));
}

SpeechRecognitionResult result(std::string text) {
    return {std::move(text), "en"};
}

/// A speech prompt that waits until the test answers it.
class Prompt {
public:
    // Blocks the calling thread until answer() has been called, so it must not run on the main
    // thread, from which the tests give the answer. The answer is never cleared: one given
    // beforehand makes this return at once, and later calls get the same value.
    SpeechAutorizationStatus ask() {
        std::unique_lock lock(mutex_);
        asked_ = true;
        // Without this, a main loop with nothing to do might not look at wasAsked() again. The
        // lock is still held here, but wait() releases it, so wasAsked() can then go on.
        Platform::Concurrency::MainActor::enqueue([] {}); // wakes the test's main loop
        changed_.wait(lock, [&] { return answer_.has_value(); });
        return *answer_;
    }
    void answer(SpeechAutorizationStatus status) {
        {
            std::lock_guard lock(mutex_);
            answer_ = status;
        }
        // Notifying after the lock is released lets the woken thread take the mutex straight away.
        changed_.notify_all();
    }
    bool wasAsked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;                             // guarded by mutex_
    std::optional<SpeechAutorizationStatus> answer_; // guarded by mutex_
};

// Owns the fakes and the settings that stand for the system's permissions. The defaults authorise
// everything, so a test changes only what it is about, and it may do so after SetUp because the
// environment reads the members at each call.
class VoiceInputMiddlewareTest : public ::testing::Test {
protected:
    void SetUp() override { makeMiddleware(); }

    void TearDown() override {
        // Ends any listening and lets its tasks hand their last steps to the main thread.
        prompt.answer(SpeechAutorizationStatus::denied);
        // A stop is ignored while a start is pending, so the start has to finish before the stop
        // below can take effect.
        runMainUntil([&] { return !middleware->isStarting(); });
        send(VoiceInputAction::Case::stopRecognitionIfNeeded);
        runMainUntil([&] { return !middleware->isRecording() && !middleware->hasUnfinishedTasks(); });
        // The middleware's callbacks capture the fixture, so it is released and the main loop
        // drained while the members they use still exist.
        middleware.reset();
        Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    }

    // The middleware gets factories, not objects, for the session and its engine. The counters
    // show when and how often each is called, while the shared `engine` lets a test inspect
    // whatever engine a session uses.
    void makeMiddleware() {
        VoiceInputEnvironment environment{
            .transcriptionService = service,
            .captureAuthorizationStatus = [this] { return captureStatus.load(); },
            .requestCaptureAccess = [this] { captureStatus = captureAnswer.load(); },
            .speechAuthorizationStatus = [this] { return speechStatus.load(); },
            .speechAuthorizationRequest =
                [this] {
                    // Throwing stands for a prompt that fails, as opposed to one that is answered
                    // with a refusal.
                    if (speechRequestThrows) {
                        throw RuvoTranscription::TranscriptionError::authorizationDenied();
                    }
                    return prompt.ask();
                },
            .sounds = sounds,
        };
        middleware = std::make_shared<VoiceInputMiddleware>(
            [this] {
                ++sessionsMade;
                return std::make_shared<AudioSession>([this] {
                    ++enginesMade;
                    return engine;
                });
            },
            std::move(environment));
    }

    void send(VoiceInputAction::Case kind) {
        // Only the dispatch callback records anything. The state is a fresh default, and the
        // action passed on to the next handler is dropped, so `dispatched` holds nothing but what
        // the middleware itself sends.
        middleware->onAction(
            DXRedux::makeAction(VoiceInputAction(kind)), [] { return RuvoApplication::AssistantState{}; },
            [this](DXRedux::Action action) {
                std::lock_guard lock(mutex);
                dispatched.push_back(describe(action));
            },
            [](const DXRedux::Action&) {});
    }

    // Returns a copy, so callers can compare it without holding the lock while more updates
    // arrive.
    Strings updates() {
        std::lock_guard lock(mutex);
        return dispatched;
    }
    bool sawUpdate(const std::string& update) {
        const auto all = updates();
        return std::find(all.begin(), all.end(), update) != all.end();
    }

    /// Starts listening and waits until buffers reach the middleware.
    std::shared_ptr<FakeRecognition> startListening() {
        send(VoiceInputAction::Case::start);
        runMainUntil([&] { return middleware->isRecording() && !middleware->isStarting(); });
        // Recording can be on before the stream has its subscriber. A buffer delivered in that gap
        // could be missed, so tests must not deliver until the count is 1.
        runMainUntil([&] { return middleware->audioSession()->streamSubject().subscriberCount() == 1; });
        // The newest recognition belongs to this start; after a restart the older ones are still
        // in the list.
        return recognizer->recognitions().back();
    }

    std::shared_ptr<ScriptedAudioEngine> engine = std::make_shared<ScriptedAudioEngine>();
    std::shared_ptr<FakeRecognitionEngine> recognizer = std::make_shared<FakeRecognitionEngine>();
    // Built from `recognizer`, which must stay declared above it because members are initialised
    // in declaration order.
    std::shared_ptr<TranscriptionService> service =
        std::make_shared<TranscriptionService>(std::make_shared<RuvoTranscription::SpeechRecognizer>(recognizer));
    std::shared_ptr<Platform::Sounds::Testing::RecordingNamedSoundPlayer> sounds =
        std::make_shared<Platform::Sounds::Testing::RecordingNamedSoundPlayer>();
    // Atomic, so the environment's closures may read these from any thread while a test changes
    // them.
    std::atomic<CaptureAuthorizationStatus> captureStatus = CaptureAuthorizationStatus::authorized;
    std::atomic<CaptureAuthorizationStatus> captureAnswer = CaptureAuthorizationStatus::authorized;
    std::atomic<SpeechAutorizationStatus> speechStatus = SpeechAutorizationStatus::authorized;
    std::atomic<bool> speechRequestThrows = false;
    Prompt prompt;
    std::atomic<int> sessionsMade = 0;
    std::atomic<int> enginesMade = 0;
    std::shared_ptr<VoiceInputMiddleware> middleware;
    std::mutex mutex;
    Strings dispatched; // guarded by mutex
};

// The main loop is not run between the calls and the checks, so whatever has happened by then
// happened inside onAction itself.
TEST_F(VoiceInputMiddlewareTest, PassesEveryActionOnAtOnceAndDoesTheVoiceWorkLater) {
    std::vector<DXRedux::Action> passed;
    const auto start = DXRedux::makeAction(VoiceInputAction(VoiceInputAction::Case::start));
    const auto other = DXRedux::makeAction(VoiceInputUpdateAction::complete());
    for (const auto& action : {start, other}) {
        middleware->onAction(
            action, [] { return RuvoApplication::AssistantState{}; }, [](DXRedux::Action) {},
            [&](const DXRedux::Action& next) { passed.push_back(next); });
    }
    EXPECT_EQ(passed, (std::vector<DXRedux::Action>{start, other}));
    EXPECT_FALSE(middleware->isStarting()) << "nothing runs before the main thread does";
    EXPECT_EQ(middleware->audioSession(), nullptr);
}

TEST_F(VoiceInputMiddlewareTest, ListensReportingLevelsAndTextsUntilTheFinalResultEndsIt) {
    const auto recognition = startListening();
    EXPECT_EQ(updates(), Strings{"runRecognition"});
    EXPECT_EQ(sounds->playedNames(), Strings{"VoiceInputStart"});
    EXPECT_TRUE(engine->isRunning());
    EXPECT_TRUE(engine->hasTap(0));

    // Each buffer is awaited before the next is sent, which fixes the order of the updates. The
    // full 1024 frames give a loud set of levels; 512 frames of the same tone give six zeros, so a
    // short buffer resets the levels instead of being measured.
    ASSERT_TRUE(engine->deliver(toneBuffer(1024)));
    runMainUntil([&] { return updates().size() == 2; });
    ASSERT_TRUE(engine->deliver(toneBuffer(512)));
    runMainUntil([&] { return updates().size() == 3; });
    EXPECT_EQ(updates(), (Strings{"runRecognition", "setEqualizerData loud 6", "setEqualizerData silent 6"}));
    // Both buffers reach the recognition, the short one too.
    runMainUntil([&] { return recognition->appendedBuffers == 2; });

    recognition->events.send(SpeechRecognitionEvent::partial(result("clean up")));
    runMainUntil([&] { return sawUpdate("setTranscription clean up"); });
    recognition->events.send(SpeechRecognitionEvent::final(result("clean up my downloads")));
    runMainUntil([&] { return sawUpdate("complete"); });

    // The final text is sent as a transcription before complete, so the last words are not lost
    // when listening ends.
    EXPECT_EQ(updates(), (Strings{"runRecognition", "setEqualizerData loud 6", "setEqualizerData silent 6",
                                  "setTranscription clean up", "setTranscription clean up my downloads", "complete"}));
    EXPECT_EQ(sounds->playedNames(), (Strings{"VoiceInputStart", "VoiceInputEnd"}));
    EXPECT_FALSE(middleware->isRecording());
    EXPECT_FALSE(engine->isRunning());
    EXPECT_FALSE(engine->hasTap(0));
    // The service must let go of both its task and its request, or the next start would find the
    // old ones.
    EXPECT_EQ(service->task(), std::nullopt);
    EXPECT_EQ(service->request(), nullptr);
}

// Once listening has begun, an error from the recogniser ends it like a normal finish, end sound
// included. Fail updates are left to problems that occur while starting.
TEST_F(VoiceInputMiddlewareTest, ARecognitionFailureWhileListeningCompletesInsteadOfFailing) {
    const auto recognition = startListening();
    recognition->events.send(
        SpeechRecognitionEvent::failed(RuvoTranscription::TranscriptionError::decodingFailed("x")));
    runMainUntil([&] { return sawUpdate("complete"); });
    EXPECT_EQ(updates(), (Strings{"runRecognition", "complete"}));
    EXPECT_EQ(sounds->playedNames(), (Strings{"VoiceInputStart", "VoiceInputEnd"}));
}

TEST_F(VoiceInputMiddlewareTest, StopEndsListeningAndASecondStartReusesTheSessionAndEngine) {
    const auto first = startListening();
    send(VoiceInputAction::Case::stopRecognitionIfNeeded);
    runMainUntil([&] { return sawUpdate("complete"); });
    EXPECT_EQ(first->finishCount, 1) << "the recognition stops listening";
    EXPECT_FALSE(engine->isRunning());
    EXPECT_FALSE(engine->hasTap(0));
    // With the engine stopped and its tap gone there is nobody to take the buffer, which deliver()
    // reports as false.
    EXPECT_FALSE(engine->deliver(toneBuffer(1024)));
    // A later end of the first recognition's events changes nothing.
    first->events.send(SpeechRecognitionEvent::final(result("late")));

    const auto second = startListening();
    EXPECT_NE(first, second);
    // The late final result sent above would show here as an extra transcription or a second
    // complete.
    EXPECT_EQ(updates(), (Strings{"runRecognition", "complete", "runRecognition"}));
    // Session and engine are made once and kept, while the tap and the engine start are repeated
    // for each listening.
    EXPECT_EQ(sessionsMade, 1);
    EXPECT_EQ(enginesMade, 1);
    EXPECT_EQ(engine->installTapCount(), 2);
    EXPECT_EQ(engine->startCount(), 2);
    EXPECT_EQ(sounds->playedNames(), (Strings{"VoiceInputStart", "VoiceInputEnd", "VoiceInputStart"}));
}

// Four starts are sent in all, counting the one in startListening(), yet there must be one update,
// one recognition and one engine start.
TEST_F(VoiceInputMiddlewareTest, StartWhileStartingOrRecordingAndStopWhileIdleDoNothing) {
    send(VoiceInputAction::Case::stopRecognitionIfNeeded);
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(updates().empty());
    EXPECT_TRUE(sounds->playedNames().empty());

    send(VoiceInputAction::Case::start);
    send(VoiceInputAction::Case::start); // while starting
    startListening();
    send(VoiceInputAction::Case::start); // while recording
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    runMainUntil([&] { return !middleware->isStarting(); });
    EXPECT_EQ(updates(), Strings{"runRecognition"});
    EXPECT_EQ(recognizer->recognitions().size(), 1U);
    EXPECT_EQ(engine->startCount(), 1);
}

TEST_F(VoiceInputMiddlewareTest, StopDuringThePermissionPromptIsIgnoredAndListeningBeginsOnceGranted) {
    // notDetermined is what leads to the prompt, where the start then waits on another thread
    // while this one goes on pumping the main loop.
    speechStatus = SpeechAutorizationStatus::notDetermined;
    send(VoiceInputAction::Case::start);
    runMainUntil([&] { return prompt.wasAsked(); });
    send(VoiceInputAction::Case::stopRecognitionIfNeeded);
    // Gives the stop its chance to run before the checks; otherwise they would pass merely because
    // it was still queued.
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(middleware->isStarting());
    EXPECT_TRUE(updates().empty());

    prompt.answer(SpeechAutorizationStatus::authorized);
    runMainUntil([&] { return sawUpdate("runRecognition"); });
    EXPECT_TRUE(middleware->isRecording());
    EXPECT_EQ(sounds->playedNames(), Strings{"VoiceInputStart"});
}

// All rows run on the same middleware, so each also shows that a refusal leaves it able to handle
// another start.
TEST_F(VoiceInputMiddlewareTest, RefusedPermissionsFailOnceWithoutSoundOrCapture) {
    struct Case {
        const char* name;
        CaptureAuthorizationStatus capture;
        // What captureStatus becomes if the middleware asks for access.
        CaptureAuthorizationStatus captureAnswer;
        SpeechAutorizationStatus speech;
        // Empty where the test gives no answer: the speech prompt is then either not reached or
        // fails by throwing.
        std::optional<SpeechAutorizationStatus> speechAnswer;
        bool speechRequestThrows;
    };
    using C = CaptureAuthorizationStatus;
    using S = SpeechAutorizationStatus;
    const Case cases[] = {
        {"no capture source", C::denied, C::denied, S::authorized, {}, false},
        {"microphone restricted", C::restricted, C::denied, S::authorized, {}, false},
        {"microphone asked and refused", C::notDetermined, C::denied, S::authorized, {}, false},
        {"speech denied", C::authorized, C::authorized, S::denied, {}, false},
        {"speech not applicable", C::authorized, C::authorized, S::notApplicable, {}, false},
        {"speech asked and refused", C::authorized, C::authorized, S::notDetermined, S::denied, false},
        {"speech prompt failed", C::authorized, C::authorized, S::notDetermined, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        captureStatus = c.capture;
        captureAnswer = c.captureAnswer;
        speechStatus = c.speech;
        // The settings are replaced only after the previous row has finished starting. They must
        // all be set again each time, since a capture request overwrites captureStatus.
        speechRequestThrows = c.speechRequestThrows;
        {
            std::lock_guard lock(mutex);
            dispatched.clear();
        }
        if (c.speechAnswer) {
            prompt.answer(*c.speechAnswer);
        }
        send(VoiceInputAction::Case::start);
        runMainUntil([&] { return !updates().empty() && !middleware->isStarting(); });
        // Comparing the whole list proves that the failure is reported exactly once.
        EXPECT_EQ(updates(), Strings{"fail permissionDenied"});
        EXPECT_FALSE(middleware->isRecording());
    }
    EXPECT_TRUE(sounds->playedNames().empty());
    // Permissions are settled before the session factory is called, so a refused start does not
    // create a session, let alone open the microphone.
    EXPECT_EQ(sessionsMade, 0);
    EXPECT_TRUE(recognizer->recognitions().empty());
}

TEST_F(VoiceInputMiddlewareTest, AMicrophoneGrantedAtThePromptListens) {
    // captureAnswer is authorized by default, so the request turns the status into authorized and
    // the start goes on.
    captureStatus = CaptureAuthorizationStatus::notDetermined;
    startListening();
    EXPECT_EQ(updates(), Strings{"runRecognition"});
}

// Availability is checked before a recognition is created, hence the empty list and a different
// error from the one for a refused task.
TEST_F(VoiceInputMiddlewareTest, AnUnavailableRecogniserFailsWithoutStarting) {
    recognizer->available = false;
    send(VoiceInputAction::Case::start);
    runMainUntil([&] { return !updates().empty() && !middleware->isStarting(); });
    EXPECT_EQ(updates(), Strings{"fail recognitionFailed(Speech recognition unavailable)"});
    EXPECT_TRUE(sounds->playedNames().empty());
    EXPECT_TRUE(recognizer->recognitions().empty());
}

TEST_F(VoiceInputMiddlewareTest, StartFailuresFailWithTheirDescriptionAndLeaveNothingRunning) {
    // The recognition refuses to start: the microphone is not touched.
    recognizer->failNextTask(RuvoTranscription::TranscriptionError::engineUnavailable());
    send(VoiceInputAction::Case::start);
    runMainUntil([&] { return !updates().empty() && !middleware->isStarting(); });
    EXPECT_EQ(updates(), Strings{"fail audioSessionFailed(engineUnavailable)"});
    // The recognition is started before the engine, so its failure leaves the engine untouched.
    EXPECT_EQ(engine->startCount(), 0);
    EXPECT_FALSE(middleware->isRecording());

    // The microphone refuses after the recognition started: the recognition is stopped at once.
    {
        std::lock_guard lock(mutex);
        dispatched.clear();
    }
    engine->failNextStart(std::make_exception_ptr(PulseAudioError("Connection refused")));
    send(VoiceInputAction::Case::start);
    runMainUntil([&] { return !updates().empty() && !middleware->isStarting(); });
    EXPECT_EQ(updates(), Strings{"fail audioSessionFailed(The microphone could not be opened: Connection refused)"});
    // The one entry is from the second start; the refused task of the first left none. Its finish
    // count of 1 shows that the recognition already running was ended when the engine failed.
    ASSERT_EQ(recognizer->recognitions().size(), 1U);
    EXPECT_EQ(recognizer->recognitions()[0]->finishCount, 1);
    EXPECT_EQ(service->task(), std::nullopt);
    EXPECT_EQ(service->request(), nullptr);
    EXPECT_FALSE(middleware->isRecording());
    // The start sound is played only once everything runs, so two failed starts stay silent.
    EXPECT_TRUE(sounds->playedNames().empty());

    // The next start listens.
    startListening();
    EXPECT_TRUE(sawUpdate("runRecognition"));
}

TEST(AudioSession, PreparesOnceWhileRunningAndReinstallsTheTapOnTheSameEngineAfterAStop) {
    auto engine = std::make_shared<ScriptedAudioEngine>(AudioFormat{44100, 2});
    int made = 0;
    auto session = std::make_shared<AudioSession>([&] {
        ++made;
        return engine;
    });
    EXPECT_EQ(session->bufferSize(), 1024U);
    EXPECT_EQ(session->numberOfBus(), 0);
    // The factory is not called until prepare(), so a new session has no engine and start() has to
    // throw.
    EXPECT_EQ(session->engine(), nullptr);
    try {
        session->start();
        ADD_FAILURE() << "started without an engine";
    } catch (const AudioSessionError& error) {
        EXPECT_EQ(error, AudioSessionError::notPrepared());
        EXPECT_EQ(error.description(), "The audio session was started before prepare() created its engine.");
    }

    session->prepare();
    session->start();
    // Repeating start() and prepare() on a running session changes nothing, as the three counts of
    // 1 show. A second tap would otherwise be installed on the same bus.
    session->start();
    session->prepare();
    EXPECT_EQ(engine->startCount(), 1);
    EXPECT_EQ(engine->prepareCount(), 1);
    EXPECT_EQ(engine->installTapCount(), 1);

    // The iterator is made before the delivery so that it is subscribed when the buffer comes
    // through.
    auto iterator = session->streamSubject().makeIterator();
    // 2048 interleaved samples on 2 channels are 1024 frames, the session's buffer size.
    const AudioPCMBuffer buffer(44100, 2, std::vector<float>(2048, 0.25F));
    ASSERT_TRUE(engine->deliver(buffer));
    const auto received = iterator.next();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->sampleRate(), 44100);
    EXPECT_EQ(received->samples(), buffer.samples());

    // The engine is stopped from outside, behind the session's back. prepare() must notice that it
    // no longer runs and set it up again without asking the factory for a new one.
    engine->stop();
    engine->removeTap(0);
    session->prepare();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(session->engine(), engine);
    EXPECT_EQ(engine->installTapCount(), 2);
    EXPECT_EQ(engine->prepareCount(), 2);

    // The tap holds the session weakly: once it is gone, buffers go nowhere.
    std::weak_ptr<AudioSession> weak = session;
    session->start();
    session.reset();
    // The session holds the engine and the engine holds the tap, so a strong reference in the tap
    // would close a cycle and keep the session alive.
    EXPECT_TRUE(weak.expired());
    // The tap is still installed and takes the buffer, hence true; it just finds no session to
    // pass it to.
    EXPECT_TRUE(engine->deliver(buffer));
}

TEST(PulseAudioEngine, CapturesBuffersOfTheTapsFrameCountFromTheDefaultSource) {
    // An empty format means there is nothing to record from, as on a machine without sound, so the
    // test is skipped instead of failing.
    const auto format = PulseAudioEngine::defaultSourceFormat();
    if (!format) {
        GTEST_SKIP() << "no sound server with a capture source";
    }
    auto session = std::make_shared<AudioSession>([] { return std::make_shared<PulseAudioEngine>(); });
    session->prepare();
    // Subscribing before start() makes sure that the first captured buffer is not missed.
    auto iterator = session->streamSubject().makeIterator();
    session->start();
    const auto buffer = iterator.next();
    // Capture is ended before the assertions, because a failing ASSERT would leave the test with
    // the engine still running.
    session->engine()->stop();
    session->engine()->removeTap(0);
    ASSERT_TRUE(buffer);
    // 1024 is the session's buffer size, which it passes on with the tap; rate and channels follow
    // the source.
    EXPECT_EQ(buffer->frameLength(), 1024U);
    EXPECT_EQ(buffer->sampleRate(), format->sampleRate);
    EXPECT_EQ(buffer->channelCount(), format->channelCount);
}

} // namespace
} // namespace RuvoModule
