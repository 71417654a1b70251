#pragma once

#include <InboxSweepModule/Common/Sources/Flow/DisplayStep.hpp>
#include <InboxSweepModule/Common/Sources/Scan/ScanStage.hpp>

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/Cancellable.hpp>
#include <Platform/Publishers/CancellableSet.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace InboxSweepModule {

/// What the scan progress screen's presenter draws on. Flag setters recompute the centring only on a change.
class EmailCleanupScanProgressViewType {
public:
    virtual ~EmailCleanupScanProgressViewType() = default;

    virtual void setTitle(const std::string& text) = 0;
    [[nodiscard]] virtual std::string lineText() const = 0;
    virtual void setLineText(const std::string& text) = 0;
    [[nodiscard]] virtual std::string timeRemainingText() const = 0;
    virtual void setTimeRemainingText(const std::string& text) = 0;
    virtual void setShowsLine(bool shows) = 0;
    virtual void setShowsTimeRemaining(bool shows) = 0;
    virtual void setShowsReviewCard(bool shows) = 0;
    /// Fades the line label over 0.45 s into whatever text it gets next.
    virtual void fadeLine() = 0;
    /// Runs `changes` inside a 0.45 s animation group and reports its end through `completion`.
    virtual void animate(std::function<void()> changes, std::function<void()> completion) = 0;
    virtual void applyVisibility(bool animated) = 0;
    /// Lays out the whole view at once.
    virtual void layoutNow() = 0;
    /// Title, message and, for a retryable failure, the retry button's title.
    virtual void showError(const std::string& title, const std::string& message,
                           const std::optional<std::string>& actionTitle) = 0;
    /// Hides the error button and recomputes the centring.
    virtual void clearError() = 0;
    virtual void setOrbiting(bool enabled) = 0;
    [[nodiscard]] virtual bool isInWindow() const = 0;
};

/// The scan progress screen's display-step machine. Steps follow the scan's stage but advance at most once a second
/// (straight on to the listing-done line), only once the screen has settled, and never while a failure shows.
/// Main thread only; scheduled work and animation ends hold the presenter weakly.
class EmailCleanupScanProgressPresenter : public std::enable_shared_from_this<EmailCleanupScanProgressPresenter> {
public:
    struct Inputs {
        Platform::Publishers::AnyPublisher<std::string, Platform::Publishers::Never> title;
        Platform::Publishers::AnyPublisher<MailboxScanStage, Platform::Publishers::Never> stage;
        Platform::Publishers::AnyPublisher<std::optional<ScanErrorState>, Platform::Publishers::Never> failure;
    };

    /// `view` must outlive the presenter; `reduceMotion` is asked afresh at each use.
    [[nodiscard]] static std::shared_ptr<EmailCleanupScanProgressPresenter>
    make(EmailCleanupScanProgressViewType& view, Inputs inputs, Platform::Publishers::AnyScheduler main,
         std::function<bool()> reduceMotion);

    EmailCleanupScanProgressPresenter(EmailCleanupScanProgressViewType& view, Inputs inputs,
                                      Platform::Publishers::AnyScheduler main, std::function<bool()> reduceMotion);

    /// Subscribes to the inputs; a second call does nothing.
    void viewDidLoad();
    void viewDidAppear();
    void viewWillDisappear();
    void iconTransitionWillStart();
    void iconTransitionDidEnd();

    [[nodiscard]] DisplayStep displayedStep() const { return displayedStep_; }
    [[nodiscard]] bool isShowingError() const { return isShowingError_; }
    [[nodiscard]] bool isAnimatingStep() const { return isAnimatingStep_; }
    [[nodiscard]] bool hasPendingStep() const { return pendingStep_.has_value(); }
    [[nodiscard]] bool hasSettledOnScreen() const { return hasSettledOnScreen_; }

private:
    void settle();
    void handleStage(const MailboxScanStage& stage);
    void handleFailure(const std::optional<ScanErrorState>& failure);
    void scheduleNextStep();
    void advanceStep(DisplayStep next);
    void finishStep(DisplayStep next);
    void refreshLine();
    void renderDisplayedStep();
    void updateTimeRemaining(DisplayStep step, const MailboxScanStage& stage);
    void setFlags(DisplayStep step);

    EmailCleanupScanProgressViewType& view_;
    Inputs inputs_;
    Platform::Publishers::AnyScheduler main_;
    std::function<bool()> reduceMotion_;

    Platform::Publishers::CancellableSet cancellables_;
    bool hasSubscribed_ = false;
    bool isAnimatingStep_ = false;
    std::optional<Platform::Publishers::AnyCancellable> pendingStep_;
    bool isShowingError_ = false;
    std::string scanTitle_;
    DisplayStep displayedStep_ = DisplayStep::titleOnly;
    std::optional<MailboxScanStage> newestStage_;
    bool hasSettledOnScreen_ = false;
};

} // namespace InboxSweepModule
