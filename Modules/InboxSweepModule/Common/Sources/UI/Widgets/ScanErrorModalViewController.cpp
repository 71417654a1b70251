#include <InboxSweepModule/Common/Sources/UI/Widgets/ScanErrorModalViewController.hpp>

#include <QEvent>

namespace InboxSweepModule {

namespace {

using Strings = InboxSweepModuleStrings;

QString qt(Strings::Plain text) {
    return QString::fromStdString(Strings::text(text));
}

// Turns the root view's hiding into the controller's disappearance. Only its own hiding counts: the hide events
// of a window minimised or moved to another desktop are spontaneous, and the modal is still there when it comes back.
class DisappearanceWatch final : public QObject {
public:
    DisappearanceWatch(QWidget& view, std::function<void()> onHide) : QObject(&view), onHide_(std::move(onHide)) {
        view.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched == parent() && onHide_) {
            onHide_();
        }
        return false;
    }

private:
    std::function<void()> onHide_;
};

// The widgets install the modal as the configuration's scan-error presentation when their library loads.
const bool presentationInstalled = [] {
    setScanErrorPresentation(presentScanErrorModal);
    return true;
}();

} // namespace

ScanErrorModalViewController::ScanErrorModalViewController(Token, ScanErrorState failure) : answer_(failure) {}

ScanErrorModalViewController::~ScanErrorModalViewController() {
    // The watch belongs to the view, which may outlive the controller in its container.
    delete disappearanceWatch_.data();
}

bool ScanErrorModalViewController::isShown() const {
    return isViewLoaded() && const_cast<ScanErrorModalViewController*>(this)->view().isVisible();
}

void ScanErrorModalViewController::viewWillDisappear() {
    answer_.disappeared();
}

void ScanErrorModalViewController::viewDidLoad() {
    auto& view = rootView();
    const auto texts = scanErrorModalTexts(answer_.failure());
    view.titleLabel->setStringValue(qt(texts.title));
    view.messageLabel->setStringValue(qt(texts.message));
    view.primaryButton->setTitle(qt(texts.primaryTitle));
    view.primaryButton->setAccessibleName(view.primaryButton->title());
    view.primaryButton->setObjectName(QString::fromStdString(texts.primaryIdentifier));
    view.reportButton->setTitle(qt(texts.reportTitle));
    view.reportButton->setAccessibleName(view.reportButton->title());
    // The view may outlive the controller in its container; a press then answers nothing.
    view.onPrimary = [weak = weak_from_this()] {
        if (const auto controller = weak.lock()) {
            controller->answer_.primary();
        }
    };
    view.onReportIssue = [weak = weak_from_this()] {
        if (const auto controller = weak.lock()) {
            controller->answer_.reportIssue();
        }
    };
    disappearanceWatch_ = new DisappearanceWatch(view, [this] { viewWillDisappear(); });
}

void presentScanErrorModal(const ScanErrorState& failure,
                           std::shared_ptr<Platform::ViewKit::ModalPresenterType> presenter,
                           ScanErrorCompletion completion) {
    (void)presentationInstalled;
    if (!presenter) {
        if (completion) {
            completion(ScanErrorChoice::dismissed);
        }
        return;
    }
    auto controller = std::make_shared<ScanErrorModalViewController>(ScanErrorModalViewController::Token{}, failure);
    controller->setOnChoice([weak = std::weak_ptr(controller), presenter = std::weak_ptr(presenter),
                             completion = std::move(completion)](ScanErrorChoice choice) {
        const auto controller = weak.lock();
        const auto host = presenter.lock();
        if (controller && host && controller->isShown()) {
            host->dismiss(*controller);
        }
        if (completion) {
            completion(choice);
        }
    });
    presenter->enqueue(controller, Platform::ViewKit::ModalContainerConfig::lightCloseButton, nullptr);
}

} // namespace InboxSweepModule
