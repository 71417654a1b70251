#pragma once

#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupScanProgressPresenter.hpp>
#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupScanProgressViewModel.hpp>
#include <InboxSweepModule/Common/Sources/Flow/Widgets/EmailCleanupScanProgressView.hpp>

#include <Platform/ModuleKit/Widgets/ScanScreenRoles.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

namespace InboxSweepModule {

/// The scan progress screen. Its steps, texts and failures are the presenter's; this draws them and wires the
/// review and retry buttons to the view model.
class EmailCleanupScanProgressViewController final
    : public Platform::ViewKit::NiblessViewController<EmailCleanupScanProgressView>,
      public Platform::ModuleKit::ModallyPresentingViewController,
      public Platform::ModuleKit::ModuleIconTransitionable,
      private EmailCleanupScanProgressViewType {
public:
    /// `main` runs the throttles and the step timer; `reduceMotion` is asked at each use.
    EmailCleanupScanProgressViewController(std::shared_ptr<EmailCleanupScanProgressViewModel> viewModel,
                                           std::function<QImage()> flowImageProvider,
                                           Platform::Publishers::AnyScheduler main, std::function<bool()> reduceMotion);

    void viewDidAppear();
    void viewWillDisappear();
    /// Stops the orbit.
    void iconTransitionWillStart() override;
    /// Restarts the orbit and settles the screen, whether or not reduced motion is wanted.
    void iconTransitionDidEnd() override;
    [[nodiscard]] QWidget* transitionIconView() override { return rootView().moduleIconView; }
    [[nodiscard]] QWidget* transitionGlowView() override { return rootView().moduleIconGlowView; }
    [[nodiscard]] bool transitionsIcon() const override { return true; }
    [[nodiscard]] bool transitionsGlow() const override { return true; }
    [[nodiscard]] bool transitionsLayout() const override { return true; }

    /// A zero-size rectangle at the icon's centre, in the root view's coordinates.
    [[nodiscard]] QRect modalPresentationRect() override;

    [[nodiscard]] const EmailCleanupScanProgressPresenter& presenter() const { return *presenter_; }

protected:
    void viewDidLoad() override;

private:
    // The presenter's calls draw on the loaded view and do nothing once it is gone (its window closed during the
    // scan): asking for the view would build a new one nobody shows.
    [[nodiscard]] EmailCleanupScanProgressView* loadedView() const;

    void setTitle(const std::string& text) override;
    [[nodiscard]] std::string lineText() const override;
    void setLineText(const std::string& text) override;
    [[nodiscard]] std::string timeRemainingText() const override;
    void setTimeRemainingText(const std::string& text) override;
    void setShowsLine(bool shows) override;
    void setShowsTimeRemaining(bool shows) override;
    void setShowsReviewCard(bool shows) override;
    void fadeLine() override;
    void animate(std::function<void()> changes, std::function<void()> completion) override;
    void applyVisibility(bool animated) override;
    void layoutNow() override;
    void showError(const std::string& title, const std::string& message,
                   const std::optional<std::string>& actionTitle) override;
    void clearError() override;
    void setOrbiting(bool enabled) override;
    [[nodiscard]] bool isInWindow() const override;

    std::shared_ptr<EmailCleanupScanProgressViewModel> viewModel_;
    std::function<QImage()> flowImageProvider_;
    std::shared_ptr<EmailCleanupScanProgressPresenter> presenter_;
};

} // namespace InboxSweepModule
