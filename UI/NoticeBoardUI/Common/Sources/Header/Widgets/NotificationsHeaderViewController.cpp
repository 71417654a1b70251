#include <NoticeBoardUI/Common/Sources/Header/Widgets/NotificationsHeaderViewController.hpp>

#include <QGraphicsOpacityEffect>
#include <QPointer>

namespace NoticeBoardUI {

void NotificationsHeaderRootView::resizeEvent(QResizeEvent* event) {
    NiblessView::resizeEvent(event);
    if (onResize) {
        onResize();
    }
}

NotificationsHeaderViewController::NotificationsHeaderViewController(
    Platform::Publishers::AnyPublisher<std::vector<Notification>> notificationsPublisher,
    Platform::Publishers::AnyPublisher<bool> isNotificationsPanelVisible,
    std::shared_ptr<NotificationsAnalyticsTrackerType> analyticsTracker, std::function<void()> bellButtonAction,
    std::shared_ptr<ImageLoader> imageLoader, Platform::Publishers::AnyScheduler mainScheduler)
    : model_(NotificationsHeaderModel::create(
          {std::move(notificationsPublisher), std::move(isNotificationsPanelVisible), std::move(analyticsTracker),
           std::move(bellButtonAction), std::move(imageLoader), std::move(mainScheduler)})) {}

// The model goes first: its subscriptions end before the views they drive. The views may stay in the host's
// window, so they no longer call here.
NotificationsHeaderViewController::~NotificationsHeaderViewController() {
    model_.reset();
    if (isViewLoaded()) {
        rootView().onResize = nullptr;
    }
    if (teaserView_) {
        teaserView_->onTransitionFinished = nullptr;
        teaserView_->onWindowFootprintChanged = nullptr;
    }
}

NotificationsHeaderBellButtonView& NotificationsHeaderViewController::bellButtonView() {
    (void)view();
    return *bellButtonView_;
}

NotificationsHeaderTeaserView& NotificationsHeaderViewController::teaserView() {
    (void)view();
    return *teaserView_;
}

std::unique_ptr<NotificationsHeaderRootView> NotificationsHeaderViewController::buildView() {
    auto root = Platform::ViewKit::NiblessView::create<NotificationsHeaderRootView>();
    auto teaser = Platform::ViewKit::NiblessView::create<NotificationsHeaderTeaserView>();
    // Not in a window yet, so this applies at once.
    teaser->setState(TeaserState::hidden);
    auto bell = Platform::ViewKit::NiblessView::create<NotificationsHeaderBellButtonView>();
    bell->action = model_->bellButtonAction();
    teaserView_ = teaser.get();
    bellButtonView_ = bell.get();
    teaser.release()->setParent(root.get());
    bell.release()->setParent(root.get());
    bellButtonView_->raise();
    return root;
}

void NotificationsHeaderViewController::viewDidLoad() {
    auto& teaser = *teaserView_;
    // The bell stands where the collapsed and hidden teaser keeps a place for it.
    auto* hiddenSlot = new QGraphicsOpacityEffect(&teaser.embeddedButtonSlotView());
    hiddenSlot->setOpacity(0);
    teaser.embeddedButtonSlotView().setGraphicsEffect(hiddenSlot);
    // The bell stands on the card, dark in both schemes, as far as the card shows; its glyph is judged there.
    bellButtonView_->button().setGroundColor(
        [teaser = QPointer<NotificationsHeaderTeaserView>(teaserView_), bell = QPointer<QWidget>(bellButtonView_)] {
            const QColor window = bell ? bell->palette().color(QPalette::Window) : QColor(Qt::white);
            return teaser ? teaser->colorBehindSlot(window) : window;
        });
    rootView().onResize = [this] { placeViews(); };
    placeViews();

    std::weak_ptr<NotificationsHeaderModel> weak = model_;
    const auto hover = [weak] {
        if (const auto model = weak.lock()) {
            model->updateTeaserHoverState();
        }
    };
    teaser.onMouseEntered = hover;
    teaser.onMouseExited = hover;
    teaser.onTransitionFinished = [this, hover] {
        placeViews();
        hover();
    };
    teaser.onShown = [weak](const Notification& notification) {
        if (const auto model = weak.lock()) {
            model->teaserShown(notification);
        }
    };
    teaser.onActionButtonTap = [weak](const Notification& notification) {
        if (const auto model = weak.lock()) {
            model->teaserActionTapped(notification);
        }
    };
    teaser.onCloseButtonTap = [weak](const Notification& notification) {
        if (const auto model = weak.lock()) {
            model->teaserCloseTapped(notification);
        }
    };
    teaser.onWindowFootprintChanged = [this](Platform::Views::Size size) {
        if (onWindowFootprintChanged) {
            onWindowFootprintChanged(size);
        }
    };
    model_->attach(teaser, [bell = bellButtonView_](bool visible) {
        if (bell) {
            bell->setBadgeVisible(visible);
        }
    });
}

void NotificationsHeaderViewController::placeViews() {
    if (!teaserView_ || !bellButtonView_) {
        return;
    }
    auto& teaser = *teaserView_;
    auto& root = rootView();
    teaser.move(root.width() - windowContentMargin - teaser.width(),
                windowContentMargin - NotificationsHeaderTeaserView::overhangTop);
    const QRect slot = teaser.embeddedButtonSlotView().geometry().translated(teaser.pos());
    bellButtonView_->move(slot.x() + (slot.width() - bellButtonView_->width()) / 2,
                          slot.y() + (slot.height() - bellButtonView_->height()) / 2);
}

Platform::Views::Size NotificationsHeaderViewController::windowFootprint() {
    const TeaserState state[] = {teaserView().state()};
    return teaserView().windowFootprint(state);
}

void NotificationsHeaderViewController::setTeaserAvailable(bool available) {
    (void)view();
    model_->setTeaserAvailable(available);
}

void NotificationsHeaderViewController::viewWillDisappear() {
    model_->viewWillDisappear();
}

} // namespace NoticeBoardUI
