#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupScanProgressPresenter.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/Concurrency/Duration.hpp>

#include <utility>

namespace InboxSweepModule {

namespace {

using Strings = InboxSweepModuleStrings;
using Platform::Concurrency::Duration;

constexpr auto throttleInterval = Duration::milliseconds(100);

bool isFetching(const MailboxScanStage& stage) {
    return stage.kind() == MailboxScanStage::Case::fetching;
}

// Whether the displayed step's line follows the stage as it changes.
bool followsStage(DisplayStep step, const MailboxScanStage& stage) {
    if (step == DisplayStep::fetchingLine) {
        return isFetching(stage);
    }
    return (step == DisplayStep::counterLine || step == DisplayStep::reviewOffer) && !isFetching(stage);
}

} // namespace

std::shared_ptr<EmailCleanupScanProgressPresenter>
EmailCleanupScanProgressPresenter::make(EmailCleanupScanProgressViewType& view, Inputs inputs,
                                        Platform::Publishers::AnyScheduler main, std::function<bool()> reduceMotion) {
    return std::make_shared<EmailCleanupScanProgressPresenter>(view, std::move(inputs), std::move(main),
                                                               std::move(reduceMotion));
}

EmailCleanupScanProgressPresenter::EmailCleanupScanProgressPresenter(EmailCleanupScanProgressViewType& view,
                                                                     Inputs inputs,
                                                                     Platform::Publishers::AnyScheduler main,
                                                                     std::function<bool()> reduceMotion)
    : view_(view), inputs_(std::move(inputs)), main_(std::move(main)), reduceMotion_(std::move(reduceMotion)) {}

void EmailCleanupScanProgressPresenter::viewDidLoad() {
    // A view loaded again (the first one's window closed) must not double every delivery.
    if (hasSubscribed_) {
        return;
    }
    hasSubscribed_ = true;
    std::weak_ptr<EmailCleanupScanProgressPresenter> weak = weak_from_this();
    cancellables_.insert(inputs_.title.throttle(throttleInterval, main_, true).sink([weak](const std::string& title) {
        if (const auto self = weak.lock()) {
            self->scanTitle_ = title;
            if (!self->isShowingError_) {
                self->view_.setTitle(title);
            }
        }
    }));
    cancellables_.insert(
        inputs_.stage.throttle(throttleInterval, main_, true).sink([weak](const MailboxScanStage& stage) {
            if (const auto self = weak.lock()) {
                self->handleStage(stage);
            }
        }));
    cancellables_.insert(inputs_.failure.receive(main_).sink([weak](const std::optional<ScanErrorState>& failure) {
        if (const auto self = weak.lock()) {
            self->handleFailure(failure);
        }
    }));
}

void EmailCleanupScanProgressPresenter::viewDidAppear() {
    view_.setOrbiting(true);
    if (reduceMotion_ && reduceMotion_()) {
        return;
    }
    settle();
}

void EmailCleanupScanProgressPresenter::viewWillDisappear() {
    view_.setOrbiting(false);
}

void EmailCleanupScanProgressPresenter::iconTransitionWillStart() {
    view_.setOrbiting(false);
}

void EmailCleanupScanProgressPresenter::iconTransitionDidEnd() {
    view_.setOrbiting(true);
    settle();
}

void EmailCleanupScanProgressPresenter::settle() {
    if (hasSettledOnScreen_) {
        return;
    }
    hasSettledOnScreen_ = true;
    view_.layoutNow();
    scheduleNextStep();
}

void EmailCleanupScanProgressPresenter::handleStage(const MailboxScanStage& stage) {
    newestStage_ = stage;
    refreshLine();
    scheduleNextStep();
}

void EmailCleanupScanProgressPresenter::refreshLine() {
    if (isShowingError_ || isAnimatingStep_ || !newestStage_ || !followsStage(displayedStep_, *newestStage_)) {
        return;
    }
    view_.setLineText(lineText(*newestStage_, displayedStep_));
    updateTimeRemaining(displayedStep_, *newestStage_);
}

void EmailCleanupScanProgressPresenter::updateTimeRemaining(DisplayStep step, const MailboxScanStage& stage) {
    auto text = timeRemainingText(step, stage);
    if (view_.timeRemainingText() != text) {
        view_.setTimeRemainingText(text);
    }
}

void EmailCleanupScanProgressPresenter::scheduleNextStep() {
    if (!hasSettledOnScreen_ || isShowingError_ || isAnimatingStep_ || pendingStep_ || !newestStage_) {
        return;
    }
    const auto next = nextDisplayStep(displayedStep_, *newestStage_);
    if (!next) {
        return;
    }
    const auto delay = *next == DisplayStep::fetchedLine ? Duration::zero() : Duration::seconds(std::int64_t{1});
    std::weak_ptr<EmailCleanupScanProgressPresenter> weak = weak_from_this();
    pendingStep_ = main_.schedule(main_.now() + delay, [weak, step = *next] {
        if (const auto self = weak.lock()) {
            auto ran = std::move(self->pendingStep_);
            self->pendingStep_.reset();
            self->advanceStep(step);
        }
    });
}

void EmailCleanupScanProgressPresenter::setFlags(DisplayStep step) {
    const auto shown = visibility(step);
    view_.setShowsLine(shown.showsLine);
    view_.setShowsTimeRemaining(shown.showsTimeRemaining);
    view_.setShowsReviewCard(shown.showsReviewCard);
}

void EmailCleanupScanProgressPresenter::advanceStep(DisplayStep next) {
    if (!newestStage_) {
        return;
    }
    isAnimatingStep_ = true;
    const auto stage = *newestStage_;
    auto text = lineText(stage, next);
    const bool animated = !(reduceMotion_ && reduceMotion_()) && view_.isInWindow();
    if (animated) {
        updateTimeRemaining(next, stage);
        // An empty text keeps the old one on the label while it fades out.
        if (!text.empty() && text != view_.lineText()) {
            view_.fadeLine();
            view_.setLineText(text);
        }
        std::weak_ptr<EmailCleanupScanProgressPresenter> weak = weak_from_this();
        view_.animate(
            [weak, next] {
                if (const auto self = weak.lock()) {
                    self->setFlags(next);
                    self->view_.applyVisibility(true);
                    self->view_.layoutNow();
                }
            },
            [weak, next] {
                if (const auto self = weak.lock()) {
                    self->finishStep(next);
                }
            });
        return;
    }
    view_.setLineText(text);
    updateTimeRemaining(next, stage);
    setFlags(next);
    view_.applyVisibility(false);
    finishStep(next);
}

void EmailCleanupScanProgressPresenter::finishStep(DisplayStep next) {
    displayedStep_ = next;
    isAnimatingStep_ = false;
    if (!isShowingError_) {
        refreshLine();
        scheduleNextStep();
    }
}

void EmailCleanupScanProgressPresenter::handleFailure(const std::optional<ScanErrorState>& failure) {
    if (failure) {
        isShowingError_ = true;
        pendingStep_.reset();
        view_.setTimeRemainingText({});
        if (failure->canRetry) {
            view_.showError(Strings::text(Strings::emailCleanupScanErrorFirstTitle),
                            Strings::text(Strings::emailCleanupScanErrorFirstMessage),
                            Strings::text(Strings::emailCleanupScanErrorRetry));
        } else {
            view_.showError(Strings::text(Strings::emailCleanupScanErrorFinalTitle),
                            Strings::text(Strings::emailCleanupScanErrorScreenFinalMessage), std::nullopt);
        }
        return;
    }
    if (!isShowingError_) {
        return;
    }
    isShowingError_ = false;
    view_.clearError();
    renderDisplayedStep();
    scheduleNextStep();
}

void EmailCleanupScanProgressPresenter::renderDisplayedStep() {
    view_.setTitle(scanTitle_);
    if (newestStage_) {
        view_.setLineText(lineText(*newestStage_, displayedStep_));
        updateTimeRemaining(displayedStep_, *newestStage_);
    }
    setFlags(displayedStep_);
    view_.applyVisibility(false);
}

} // namespace InboxSweepModule
