/*
 * Carries out the voice commands among the actions and reports progress as update actions. A start
 * goes from the main thread to a background task for the permissions, then back to the main
 * thread, where begin() opens the recognition and the microphone. From there buffers flow to the
 * recogniser and the equaliser, and texts flow to the store. A stop command and the end of the
 * texts both lead to finish(). Two flags keep starts from overlapping, and a number per recording
 * keeps late callbacks of an earlier one out.
 */
#include <RuvoModule/Voice/PulseAudioEngine.hpp>
#include <RuvoModule/Voice/TranscriptionService.hpp>
#include <RuvoModule/Voice/VoiceInputMiddleware.hpp>

#include <RuvoFoundationExtensions/SequenceObservation.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Core/Error.hpp>

namespace RuvoModule {

using Platform::Concurrency::MainActor;
using Platform::Concurrency::Task;
using RuvoApplication::RecognitionError;
using RuvoApplication::VoiceInputAction;
using RuvoApplication::VoiceInputUpdateAction;
using RuvoTranscription::SpeechAutorizationStatus;

namespace {

void send(const DXRedux::ActionSink& dispatch, VoiceInputUpdateAction update) {
    dispatch(DXRedux::makeAction(std::move(update)));
}

} // namespace

// The processor's 1024 points must not exceed the frames in a captured buffer, or the equaliser
// levels are all zero. makeSystemAudioSession() asks for the same 1024.
VoiceInputMiddleware::VoiceInputMiddleware(MakeAudioSession makeAudioSession, VoiceInputEnvironment environment)
    : environment_(std::move(environment)), makeAudioSession_(std::move(makeAudioSession)),
      audioProcessor_(6, 30, 8000, 1024) {}

VoiceInputMiddleware::~VoiceInputMiddleware() {
    // Callbacks hold the middleware weakly, so one that still runs after this finds it gone and
    // returns.
    if (auto task = bufferTask_.value()) {
        task->cancel();
    }
}

std::shared_ptr<AudioSession> VoiceInputMiddleware::makeSystemAudioSession() {
    return std::make_shared<AudioSession>([] { return std::make_shared<PulseAudioEngine>(); }, 1024, 0);
}

void VoiceInputMiddleware::onAction(const DXRedux::Action& action,
                                    const DXRedux::StateReader<RuvoApplication::AssistantState>& state,
                                    const DXRedux::ActionSink& dispatch, const DXRedux::ActionSink& next) {
    static_cast<void>(state);
    if (const auto* voice = DXRedux::actionAs<VoiceInputAction>(*action)) {
        // Queued on the main thread, so the commands keep the order they were dispatched in.
        MainActor::enqueue([weak = weak_from_this(), dispatch, kind = voice->kind()] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (kind == VoiceInputAction::Case::start) {
                self->start(dispatch);
            } else {
                self->finish(dispatch);
            }
        });
    }
    // Voice commands are passed on as well, without waiting for their outcome.
    next(action);
}

void VoiceInputMiddleware::start(const DXRedux::ActionSink& dispatch) {
    // isStarting_ covers the time in which a permission prompt may be open, isRecording_ the time
    // from begin() on. A second start in either is ignored.
    if (isRecording_.value() || isStarting_.value()) {
        return;
    }
    isStarting_.mutate([](bool& value) { value = true; });
    // The permission prompts wait for a person: off the main thread, with the rest back on it.
    Task<void>([weak = weak_from_this(), dispatch] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        const Permission permission = self->permission(dispatch);
        // Availability is asked only once permission is granted. A refusal needs no further
        // message below, because permission() has already sent it.
        const bool available = permission == Permission::granted &&
                               self->environment_.transcriptionService->speechRecognizer().isAvailable();
        MainActor::enqueue([weak, dispatch, permission, available] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (permission == Permission::granted) {
                if (available) {
                    self->begin(dispatch);
                } else {
                    send(dispatch, VoiceInputUpdateAction::fail(
                                       RecognitionError::recognitionFailed("Speech recognition unavailable")));
                }
            }
            // Cleared after begin() has set isRecording_, so no moment lies between the two in
            // which another start could slip in.
            self->isStarting_.mutate([](bool& value) { value = false; });
        });
    });
}

// Blocks while a prompt is open, so it must not run on the main thread. Each refusal sends its
// failure action from here, exactly once.
VoiceInputMiddleware::Permission VoiceInputMiddleware::permission(const DXRedux::ActionSink& dispatch) const {
    const auto refuse = [&] {
        send(dispatch, VoiceInputUpdateAction::fail(RecognitionError::permissionDenied()));
        return Permission::refused;
    };
    CaptureAuthorizationStatus capture = environment_.captureAuthorizationStatus();
    if (capture == CaptureAuthorizationStatus::notDetermined) {
        environment_.requestCaptureAccess();
        // The request returns no answer, so the status is read again.
        capture = environment_.captureAuthorizationStatus();
    }
    if (capture != CaptureAuthorizationStatus::authorized) {
        return refuse();
    }
    switch (environment_.speechAuthorizationStatus()) {
    case SpeechAutorizationStatus::authorized:
        return Permission::granted;
    case SpeechAutorizationStatus::notDetermined:
        // An error while asking counts as a refusal.
        try {
            if (environment_.speechAuthorizationRequest() == SpeechAutorizationStatus::authorized) {
                return Permission::granted;
            }
        } catch (...) {
        }
        return refuse();
    default:
        return refuse();
    }
}

void VoiceInputMiddleware::begin(const DXRedux::ActionSink& dispatch) {
    isRecording_.mutate([](bool& value) { value = true; });
    std::optional<TranscriptionService::Texts> texts;
    try {
        // The recognition starts before the microphone so that request() has a target by the time
        // buffers arrive. The texts are held in an optional because they are made inside the try
        // block and used after it.
        texts.emplace(environment_.transcriptionService->start());
        AudioSession& audio = session();
        audio.prepare();
        audio.start();
    } catch (...) {
        isRecording_.mutate([](bool& value) { value = false; });
        // A recognition started before the microphone failed would otherwise hold its decoder until the next start.
        environment_.transcriptionService->stop();
        send(dispatch, VoiceInputUpdateAction::fail(
                           RecognitionError::audioSessionFailed(Platform::Core::describe(std::current_exception()))));
        return;
    }
    // Marks this recording's callbacks. If recording 1 has ended and 2 has begun, a late text of 1
    // still carries 1, no longer matches listening_ and is dropped. Until the next start the
    // number stays, so a last text arriving after finish() still gets through.
    const std::uint64_t listening = ++listening_;
    send(dispatch, VoiceInputUpdateAction::runRecognition());
    environment_.sounds->play("VoiceInputStart");

    const std::weak_ptr<VoiceInputMiddleware> weak = weak_from_this();
    auto buffers = RuvoFoundationExtensions::observeOnMain(
        session().streamSubject(),
        std::function<void(Platform::Speech::AudioPCMBuffer)>(
            [weak, dispatch](Platform::Speech::AudioPCMBuffer buffer) {
                const auto self = weak.lock();
                // A buffer that reaches the main thread after the stop is dropped with its task.
                if (!self || Platform::Concurrency::isCancelled()) {
                    return;
                }
                // There is no request once the recognition has stopped; the equaliser is updated
                // all the same.
                if (auto request = self->environment_.transcriptionService->request()) {
                    request->append(buffer);
                }
                send(dispatch, VoiceInputUpdateAction::setEqualizerData(self->audioProcessor_.levels(buffer)));
            }),
        nullptr, nullptr);
    bufferTask_.mutate([&](std::optional<Task<void>>& task) { task = std::move(buffers); });

    // Runs when the texts end, normally or with an error. After a stop command it also runs, but
    // finish() then finds isRecording_ false, so complete is not sent twice.
    const auto finishListening = [weak, dispatch, listening] {
        const auto self = weak.lock();
        if (self && self->listening_ == listening) {
            self->finish(dispatch);
        }
    };
    auto textTask = RuvoFoundationExtensions::observeOnMain(
        std::move(*texts), std::function<void(std::string)>([weak, dispatch, listening](std::string text) {
            const auto self = weak.lock();
            if (self && self->listening_ == listening) {
                send(dispatch, VoiceInputUpdateAction::setTranscription(std::move(text)));
            }
        }),
        std::function<void()>(finishListening),
        std::function<void(std::exception_ptr)>([finishListening](std::exception_ptr) { finishListening(); }));
    textTask_.mutate([&](std::optional<Task<void>>& task) { task = std::move(textTask); });
}

bool VoiceInputMiddleware::hasUnfinishedTasks() const {
    // A task that was never started counts as finished. The stopped buffer task is included
    // because cancelling only asks it to end, and it may still be winding down.
    const auto unfinished = [](const std::optional<Task<void>>& task) { return task && !task->isFinished(); };
    return bufferTask_.access(unfinished) || stoppedBufferTask_.access(unfinished) || textTask_.access(unfinished);
}

void VoiceInputMiddleware::finish(const DXRedux::ActionSink& dispatch) {
    if (!isRecording_.value()) {
        return;
    }
    // Capture ends before the sound plays, so the sound does not end up in the recording.
    stopCapture();
    environment_.sounds->play("VoiceInputEnd");
    send(dispatch, VoiceInputUpdateAction::complete());
}

void VoiceInputMiddleware::stopCapture() {
    // The flag goes down first: stopping the transcription ends the texts, and the finishListening
    // callback this sets off must find the recording already over.
    isRecording_.mutate([](bool& value) { value = false; });
    std::optional<Task<void>> buffers;
    bufferTask_.mutate([&](std::optional<Task<void>>& task) { buffers.swap(task); });
    if (buffers) {
        buffers->cancel();
        // Kept after cancelling so that hasUnfinishedTasks() can still see it.
        stoppedBufferTask_.mutate([&](std::optional<Task<void>>& task) { task = std::move(buffers); });
    }
    environment_.transcriptionService->stop();
    AudioSession& audio = session();
    // There is no engine if begin() failed before prepare() made one. Stopping comes before
    // removing the tap, so that the capture has ended when the tap goes.
    if (const auto& engine = audio.engine(); engine && engine->isRunning()) {
        engine->stop();
        engine->removeTap(audio.numberOfBus());
    }
}

AudioSession& VoiceInputMiddleware::session() {
    // Made at the first recording and reused by later ones. The factory must not return null,
    // since the result is dereferenced at once. begin() and stopCapture() call this on the main
    // thread, so it takes no lock.
    if (!audioSession_) {
        audioSession_ = makeAudioSession_();
    }
    return *audioSession_;
}

} // namespace RuvoModule
