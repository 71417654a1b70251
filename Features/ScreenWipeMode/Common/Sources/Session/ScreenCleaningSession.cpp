#include <ScreenWipeMode/Common/Sources/Session/ScreenCleaningSession.hpp>

#include <algorithm>
#include <utility>

namespace ScreenWipeMode {

using Platform::LogKit::logDebug;

std::shared_ptr<ScreenCleaningSession> ScreenCleaningSession::make(Dependencies dependencies) {
    return std::make_shared<ScreenCleaningSession>(MakeKey(), std::move(dependencies));
}

ScreenCleaningSession::ScreenCleaningSession(MakeKey, Dependencies dependencies)
    : overlayPresenter_(std::move(dependencies.overlayPresenter)),
      inputSuppressor_(std::move(dependencies.inputSuppressor)), countdown_(std::move(dependencies.countdown)),
      sweepAnimator_(std::move(dependencies.sweepAnimator)), scheduler_(std::move(dependencies.scheduler)),
      log_(dependencies.log ? std::move(*dependencies.log) : Platform::LogKit::LogCategory("ScreenWipeMode")) {}

ScreenCleaningSession::~ScreenCleaningSession() {
    if (isRunning_) {
        tearDown();
    }
}

Platform::Publishers::AnyPublisher<ScreenCleaningSessionState, Platform::Publishers::Never>
ScreenCleaningSession::state() const {
    return stateSubject_.eraseToAnyPublisher();
}

void ScreenCleaningSession::start() {
    if (isRunning_) {
        logDebug(log_, [] { return std::string("Start ignored, a session is already running"); });
        return;
    }
    // The way out may be noticed on the suppressor's timers; the finish always waits for the next turn.
    const bool suppressed = inputSuppressor_->suppress(
        [weak = std::weak_ptr<ScreenCleaningSession>(weak_from_this()), scheduler = scheduler_] {
            scheduler.schedule([weak] {
                if (const auto self = weak.lock(); self && self->isRunning_) {
                    self->finish(ScreenCleaningExitReason::exitCombination);
                }
            });
        });
    if (!suppressed) {
        logDebug(log_, [] { return std::string("Input never took over, refusing to black out the screen"); });
        return;
    }
    isRunning_ = true;
    hasSweptThisSession_ = false;
    foregroundLossCount_ = 0;
    stateSubject_.send(ScreenCleaningSessionState::sweeping());
    watchForeground();
    watchDisplays();
    overlayPresenter_->present();
}

void ScreenCleaningSession::watchForeground() {
    foregroundCancellable_ = inputSuppressor_->foregroundLost()
                                 .receive(scheduler_)
                                 .sink([weak = std::weak_ptr<ScreenCleaningSession>(weak_from_this())](std::monostate) {
                                     const auto self = weak.lock();
                                     if (!self || !self->isRunning_) {
                                         return;
                                     }
                                     if (++self->foregroundLossCount_ > foregroundLossesReclaimed) {
                                         self->finish(ScreenCleaningExitReason::foregroundLost);
                                     } else {
                                         self->inputSuppressor_->reclaimForeground();
                                     }
                                 });
}

void ScreenCleaningSession::watchDisplays() {
    auto subscription = overlayPresenter_->displays()
                            .receive(scheduler_)
                            .sink([weak = std::weak_ptr<ScreenCleaningSession>(weak_from_this())](
                                      const std::vector<ScreenCleaningDisplay>& displays) {
                                if (const auto self = weak.lock(); self && self->isRunning_) {
                                    self->displaysChanged(displays);
                                }
                            });
    // A scheduler that delivers at once may have ended the session inside `sink`.
    if (isRunning_) {
        displaysCancellable_ = std::move(subscription);
    }
}

void ScreenCleaningSession::displaysChanged(const std::vector<ScreenCleaningDisplay>& displays) {
    if (displays.empty()) {
        // The presenter's first list is empty: only a list emptied after the sweep began ends the session.
        if (hasSweptThisSession_) {
            finish(ScreenCleaningExitReason::noDisplaysLeft);
        }
        return;
    }
    if (hasSweptThisSession_) {
        return;
    }
    const auto primary = std::ranges::find_if(displays, &ScreenCleaningDisplay::isPrimary);
    const auto& chosen = primary != displays.end() ? *primary : displays.front();
    hasSweptThisSession_ = true;
    sweepAnimator_->sweep(chosen, [weak = std::weak_ptr<ScreenCleaningSession>(weak_from_this())] {
        if (const auto self = weak.lock()) {
            self->sweepFinished();
        }
    });
}

void ScreenCleaningSession::sweepFinished() {
    if (!isRunning_ || !stateSubject_.value().isSweeping()) {
        return;
    }
    countdown_->start();
    countdownCancellable_ =
        countdown_->secondsRemaining()
            .receive(scheduler_)
            .sink([weak = std::weak_ptr<ScreenCleaningSession>(weak_from_this())](std::int64_t seconds) {
                const auto self = weak.lock();
                if (!self || !self->isRunning_) {
                    return;
                }
                if (seconds < 1) {
                    self->finish(ScreenCleaningExitReason::countdownElapsed);
                } else {
                    self->stateSubject_.send(ScreenCleaningSessionState::counting(seconds));
                }
            });
}

void ScreenCleaningSession::end(ScreenCleaningExitReason reason) {
    if (isRunning_) {
        // The host may drop its last share of the session when told it finished, inside the finish.
        const auto keepAlive = shared_from_this();
        finish(reason);
    }
}

void ScreenCleaningSession::finish(ScreenCleaningExitReason reason) {
    isRunning_ = false;
    tearDown();
    stateSubject_.send(ScreenCleaningSessionState::finished(reason));
}

void ScreenCleaningSession::tearDown() {
    displaysCancellable_.cancel();
    countdownCancellable_.cancel();
    foregroundCancellable_.cancel();
    sweepAnimator_->cancel();
    overlayPresenter_->dismiss();
    countdown_->stop();
    inputSuppressor_->restore();
}

} // namespace ScreenWipeMode
