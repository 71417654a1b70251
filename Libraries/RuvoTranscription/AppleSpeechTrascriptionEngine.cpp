#include <RuvoTranscription/AppleSpeechTrascriptionEngine.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <mutex>
#include <optional>

namespace RuvoTranscription {

namespace Speech = Platform::Speech;
using Platform::Concurrency::Clock;
using Platform::Concurrency::Task;
using Events = SpeechRecognitionTask::Events;

namespace {

/// Ends the events `finishGrace` after `finish` unless the final result ends them first.
class FinishDeadline {
public:
    FinishDeadline(std::shared_ptr<const Clock> clock, Events events)
        : clock_(std::move(clock)), events_(std::move(events)) {}

    void start() {
        std::lock_guard lock(mutex_);
        if (timer_ || stopped_) {
            return;
        }
        timer_.emplace(Task<void>::detached([clock = clock_, events = events_] {
            clock->sleepFor(AppleSpeechTrascriptionEngine::finishGrace);
            events.finish();
        }));
    }

    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        if (timer_) {
            timer_->cancel();
        }
    }

private:
    std::shared_ptr<const Clock> clock_;
    Events events_;
    std::mutex mutex_;
    std::optional<Task<void>> timer_; // guarded by mutex_
    bool stopped_ = false;            // guarded by mutex_
};

/// The platform task that the audio request's end mark finishes, when the caller asked for it with `finish`.
class PlatformTaskSlot {
public:
    void set(std::weak_ptr<Speech::RecognitionTask> task) {
        std::lock_guard lock(mutex_);
        task_ = std::move(task);
    }
    void requested() {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    void finish() {
        std::shared_ptr<Speech::RecognitionTask> task;
        {
            std::lock_guard lock(mutex_);
            if (requested_) {
                task = task_.lock();
            }
        }
        if (task) {
            task->finish();
        }
    }

private:
    std::mutex mutex_;
    std::weak_ptr<Speech::RecognitionTask> task_; // guarded by mutex_
    bool requested_ = false;                      // guarded by mutex_
};

/// Held by every copy of a task: when the last goes, the recognition stops and its events end.
struct TaskLifetime {
    TaskLifetime(std::shared_ptr<Speech::RecognitionTask> platformTask, std::shared_ptr<FinishDeadline> deadline,
                 Events events)
        : platformTask(std::move(platformTask)), deadline(std::move(deadline)), events(std::move(events)) {}
    TaskLifetime(const TaskLifetime&) = delete;
    TaskLifetime& operator=(const TaskLifetime&) = delete;

    std::shared_ptr<Speech::RecognitionTask> platformTask;
    std::shared_ptr<FinishDeadline> deadline;
    Events events;

    ~TaskLifetime() {
        platformTask->cancel();
        if (deadline) {
            deadline->stop();
        }
        events.finish();
    }
};

Speech::ResultHandler resultHandler(Events events, std::string language, bool errorEnds,
                                    std::shared_ptr<FinishDeadline> deadline) {
    return [events = std::move(events), language = std::move(language), errorEnds, deadline = std::move(deadline)](
               std::optional<Speech::RecognitionResult> result, std::optional<Speech::RecognitionError> error) {
        if (result) {
            SpeechRecognitionResult recognised{std::move(result->formattedString), language};
            if (result->isFinal) {
                events.send(SpeechRecognitionEvent::final(std::move(recognised)));
                if (deadline) {
                    deadline->stop();
                }
                events.finish();
            } else {
                events.send(SpeechRecognitionEvent::partial(std::move(recognised)));
            }
        }
        if (error) {
            events.send(
                SpeechRecognitionEvent::failed(TranscriptionError::decodingFailed(error->localizedDescription)));
            if (errorEnds) {
                events.finish();
            }
        }
    };
}

void configure(Speech::RecognitionRequest& request) {
    request.setShouldReportPartialResults(true);
    request.setTaskHint(Speech::TaskHint::dictation);
}

} // namespace

AppleSpeechTrascriptionEngine::AppleSpeechTrascriptionEngine(Platform::Foundation::Locale locale,
                                                             std::shared_ptr<Speech::SpeechService> service,
                                                             std::shared_ptr<const Clock> clock)
    : locale_(std::move(locale)), service_(std::move(service)),
      speechRecognizer_(service_ ? service_->makeRecognizer(locale_) : nullptr),
      clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()) {}

bool AppleSpeechTrascriptionEngine::isAvailable() const {
    return speechRecognizer_ && speechRecognizer_->isAvailable();
}

std::set<Platform::Foundation::Locale::LanguageCode> AppleSpeechTrascriptionEngine::supportedLanguages() const {
    std::set<Platform::Foundation::Locale::LanguageCode> languages;
    if (!service_) {
        return languages;
    }
    for (const auto& locale : service_->supportedLocales()) {
        if (locale.languageCode()) {
            languages.insert(*locale.languageCode());
        }
    }
    return languages;
}

SpeechRecognitionTask AppleSpeechTrascriptionEngine::makeTask(const SpeechRecognitionRequest& request,
                                                              const SpeechRecognitionTask::Configuration&) {
    if (!speechRecognizer_) {
        throw TranscriptionError::engineUnavailable();
    }
    Events events;
    std::string language = locale_.languageCode().value_or("en");

    if (const auto* file = request.file()) {
        auto platformRequest = std::make_shared<Speech::FileRecognitionRequest>(file->url.filePath());
        configure(*platformRequest);
        auto lifetime = std::make_shared<TaskLifetime>(
            speechRecognizer_->recognitionTask(platformRequest,
                                               resultHandler(events, std::move(language), true, nullptr)),
            nullptr, events);
        SpeechRecognitionTask::Delegate delegate{
            .cancel =
                [lifetime] {
                    lifetime->platformTask->cancel();
                    lifetime->events.finish();
                },
            .finish = [lifetime] {},
        };
        return SpeechRecognitionTask(std::move(delegate), events);
    }

    auto bufferRequest = request.audioBuffer();
    auto platformRequest = std::make_shared<Speech::BufferRecognitionRequest>();
    configure(*platformRequest);
    auto finishing = std::make_shared<PlatformTaskSlot>();
    // The end mark comes after every buffer appended before it, so ending the platform audio here loses none.
    bufferRequest->installConsumer([platformRequest, finishing](std::optional<Speech::AudioPCMBuffer> buffer) {
        if (buffer) {
            platformRequest->append(std::move(*buffer));
        } else {
            platformRequest->endAudio();
            finishing->finish();
        }
    });
    auto deadline = std::make_shared<FinishDeadline>(clock_, events);
    auto lifetime = std::make_shared<TaskLifetime>(
        speechRecognizer_->recognitionTask(platformRequest,
                                           resultHandler(events, std::move(language), false, deadline)),
        deadline, events);
    finishing->set(lifetime->platformTask);
    SpeechRecognitionTask::Delegate delegate{
        .cancel =
            [lifetime, platformRequest, bufferRequest] {
                lifetime->platformTask->cancel();
                platformRequest->endAudio();
                bufferRequest->endAudio();
                lifetime->deadline->stop();
                lifetime->events.finish();
            },
        // The request's end mark finishes the platform task once the audio queued before it has reached it; the
        // final result that answers it ends the events, or the deadline does.
        .finish =
            [lifetime, finishing, bufferRequest] {
                finishing->requested();
                bufferRequest->endAudio();
                lifetime->deadline->start();
            },
    };
    return SpeechRecognitionTask(std::move(delegate), events);
}

SpeechAutorizationStatus AppleSpeechTrascriptionEngine::authorizationStatus() {
    return speechAutorizationStatus(static_cast<int>(Speech::SpeechService::system()->authorizationStatus()));
}

SpeechAutorizationStatus AppleSpeechTrascriptionEngine::authorizationRequest() {
    return speechAutorizationStatus(static_cast<int>(Speech::SpeechService::system()->requestAuthorization()));
}

} // namespace RuvoTranscription
