#include <RuvoModule/Agreements/Widgets/RuvoAgreementsViewController.hpp>

#include <RuvoModule/Agreements/Widgets/RuvoTermsView.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Observation.hpp>

#include <QVBoxLayout>

namespace RuvoModule {

/// What the observation and the view's events reach this widget through; it goes with the widget, so both stop
/// reaching it then.
struct RuvoAgreementsViewController::Anchor {
    RuvoAgreementsViewController* owner;
};

RuvoAgreementsViewController::RuvoAgreementsViewController(
    std::shared_ptr<AgreementsAccess> platformController,
    RuvoModuleInterface::RuvoAgreementsNavigation agreementsNavigation,
    std::shared_ptr<AgreementsScreenAnalytics> analytics, AgreementsScreenActions::BackgroundRunner runner,
    QWidget* parent)
    : QWidget(parent),
      actions_(std::move(platformController), std::move(agreementsNavigation), std::move(analytics), std::move(runner)),
      anchor_(std::make_shared<Anchor>(Anchor{this})) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    observe();
}

RuvoAgreementsViewController::~RuvoAgreementsViewController() {
    anchor_->owner = nullptr;
}

void RuvoAgreementsViewController::observe() {
    RuvoApplication::PlatformAccess access = RuvoApplication::PlatformAccess::loading();
    const std::weak_ptr<Anchor> weak = anchor_;
    Platform::Concurrency::withObservationTracking([&] { access = actions_.controller()->access(); },
                                                   [weak] {
                                                       Platform::Concurrency::MainActor::enqueue([weak] {
                                                           const auto anchor = weak.lock();
                                                           if (anchor && anchor->owner) {
                                                               anchor->owner->observe();
                                                           }
                                                       });
                                                   });
    auto* view = new RuvoTermsView(
        access,
        [weak](const RuvoTermsEvent& event) {
            const auto anchor = weak.lock();
            if (anchor && anchor->owner) {
                anchor->owner->actions_.handle(event);
            }
        },
        formState_, this);
    if (termsView_) {
        // The focus on a control of the view that goes stays in the screen: on the like control of the new view
        // when it takes the focus, else on none (the busy button takes none) until the screen that follows takes it.
        // Handed on by the window's chain, it would leave the module, and a reader would hear a control of the host.
        QWidget* focused = window()->focusWidget();
        const bool heldFocus = focused && termsView_->isAncestorOf(focused);
        delete layout_->replaceWidget(termsView_, view);
        if (heldFocus) {
            view->show();
            auto* like = focused->objectName().isEmpty() ? nullptr : view->findChild<QWidget*>(focused->objectName());
            if (like && like->isEnabled() && (like->focusPolicy() & Qt::TabFocus) != 0) {
                like->setFocus(Qt::OtherFocusReason);
            } else {
                focused->clearFocus();
            }
        }
        termsView_->hide();
        termsView_->deleteLater();
    } else {
        layout_->addWidget(view);
    }
    termsView_ = view;
    actions_.analytics()->setAccess(std::move(access));
}

void RuvoAgreementsViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    actions_.analytics()->setOnScreen(true);
}

void RuvoAgreementsViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    actions_.analytics()->leaveScreen();
}

} // namespace RuvoModule
