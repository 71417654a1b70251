#include <InboxSweepModule/Common/Sources/Flow/Widgets/EmailCleanupScanProgressViewController.hpp>

#include <utility>

namespace InboxSweepModule {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

EmailCleanupScanProgressViewController::EmailCleanupScanProgressViewController(
    std::shared_ptr<EmailCleanupScanProgressViewModel> viewModel, std::function<QImage()> flowImageProvider,
    Platform::Publishers::AnyScheduler main, std::function<bool()> reduceMotion)
    : viewModel_(std::move(viewModel)), flowImageProvider_(std::move(flowImageProvider)),
      presenter_(EmailCleanupScanProgressPresenter::make(
          *this, {viewModel_->scanTitle(), viewModel_->stage(), viewModel_->failure()}, std::move(main),
          std::move(reduceMotion))) {}

void EmailCleanupScanProgressViewController::viewDidLoad() {
    auto& root = rootView();
    std::weak_ptr<EmailCleanupScanProgressViewModel> weak = viewModel_;
    root.reviewCardView->reviewButton->setAction([weak] {
        if (const auto model = weak.lock()) {
            model->startReview();
        }
    });
    presenter_->viewDidLoad();
    if (flowImageProvider_) {
        root.setModuleIcon(flowImageProvider_());
    }
}

void EmailCleanupScanProgressViewController::viewDidAppear() {
    presenter_->viewDidAppear();
}
void EmailCleanupScanProgressViewController::viewWillDisappear() {
    presenter_->viewWillDisappear();
}
void EmailCleanupScanProgressViewController::iconTransitionWillStart() {
    presenter_->iconTransitionWillStart();
}
void EmailCleanupScanProgressViewController::iconTransitionDidEnd() {
    presenter_->iconTransitionDidEnd();
}

QRect EmailCleanupScanProgressViewController::modalPresentationRect() {
    auto& root = rootView();
    const QRect icon = root.moduleIconView->rect();
    const QPoint centre = root.moduleIconView->mapTo(&root, icon.center());
    return {centre, QSize(0, 0)};
}

EmailCleanupScanProgressView* EmailCleanupScanProgressViewController::loadedView() const {
    if (!isViewLoaded()) {
        return nullptr;
    }
    return &const_cast<EmailCleanupScanProgressViewController*>(this)->rootView();
}

void EmailCleanupScanProgressViewController::setTitle(const std::string& text) {
    if (auto* root = loadedView()) {
        root->titleLabel->setStringValue(qt(text));
    }
}
std::string EmailCleanupScanProgressViewController::lineText() const {
    const auto* root = loadedView();
    return root ? root->lineLabel->stringValue().toStdString() : std::string();
}
void EmailCleanupScanProgressViewController::setLineText(const std::string& text) {
    if (auto* root = loadedView()) {
        root->lineLabel->setStringValue(qt(text));
    }
}
std::string EmailCleanupScanProgressViewController::timeRemainingText() const {
    const auto* root = loadedView();
    return root ? root->timeRemainingLabel->stringValue().toStdString() : std::string();
}
void EmailCleanupScanProgressViewController::setTimeRemainingText(const std::string& text) {
    if (auto* root = loadedView()) {
        root->timeRemainingLabel->setStringValue(qt(text));
    }
}
void EmailCleanupScanProgressViewController::setShowsLine(bool shows) {
    if (auto* root = loadedView()) {
        root->setShowsLine(shows);
    }
}
void EmailCleanupScanProgressViewController::setShowsTimeRemaining(bool shows) {
    if (auto* root = loadedView()) {
        root->setShowsTimeRemaining(shows);
    }
}
void EmailCleanupScanProgressViewController::setShowsReviewCard(bool shows) {
    if (auto* root = loadedView()) {
        root->setShowsReviewCard(shows);
    }
}
void EmailCleanupScanProgressViewController::fadeLine() {
    if (auto* root = loadedView()) {
        root->fadeLine();
    }
}
void EmailCleanupScanProgressViewController::animate(std::function<void()> changes, std::function<void()> completion) {
    if (auto* root = loadedView()) {
        root->animateStep(changes, std::move(completion));
    }
}
void EmailCleanupScanProgressViewController::applyVisibility(bool animated) {
    if (auto* root = loadedView()) {
        root->applyVisibility(animated);
    }
}
void EmailCleanupScanProgressViewController::layoutNow() {
    if (auto* root = loadedView()) {
        root->updateCentring();
    }
}

void EmailCleanupScanProgressViewController::showError(const std::string& title, const std::string& message,
                                                       const std::optional<std::string>& actionTitle) {
    auto* root = loadedView();
    if (root == nullptr) {
        return;
    }
    std::weak_ptr<EmailCleanupScanProgressViewModel> weak = viewModel_;
    root->errorActionButton->setAction([weak] {
        if (const auto model = weak.lock()) {
            model->retryScan();
        }
    });
    root->showError(qt(title), qt(message), actionTitle ? std::optional(qt(*actionTitle)) : std::nullopt);
}
void EmailCleanupScanProgressViewController::clearError() {
    if (auto* root = loadedView()) {
        root->hideErrorButton();
    }
}
void EmailCleanupScanProgressViewController::setOrbiting(bool enabled) {
    if (auto* root = loadedView()) {
        auto* orbit = root->moduleIconOrbitView;
        enabled ? orbit->startOrbiting() : orbit->stopOrbiting();
    }
}
bool EmailCleanupScanProgressViewController::isInWindow() const {
    const auto* root = loadedView();
    return root != nullptr && root->isVisible();
}

} // namespace InboxSweepModule
