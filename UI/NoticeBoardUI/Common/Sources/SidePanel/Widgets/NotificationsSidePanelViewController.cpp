#include <NoticeBoardUI/Common/Sources/SidePanel/Widgets/NotificationsSidePanelViewController.hpp>

#include <QAbstractAnimation>
#include <QApplication>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWindow>

#include <cmath>
#include <optional>
#include <utility>

namespace NoticeBoardUI {

using Platform::Views::Animation;

bool NotificationsSidePanelRootView::event(QEvent* event) {
    const bool handled = NiblessView::event(event);
    if (event->type() == QEvent::ParentChange) {
        followContainer();
    }
    return handled;
}

void NotificationsSidePanelRootView::followContainer() {
    if (container_) {
        container_->removeEventFilter(this);
    }
    container_ = parentWidget();
    if (container_) {
        container_->installEventFilter(this);
        setGeometry(0, static_cast<int>(SidePanelMetrics::topInset), container_->width(),
                    std::max(0, container_->height() - static_cast<int>(SidePanelMetrics::topInset)));
    }
}

bool NotificationsSidePanelRootView::eventFilter(QObject* watched, QEvent* event) {
    // Before every layout pass of the container: its full width and height, 56 points below its top.
    if (watched == container_ && event->type() == QEvent::Resize) {
        setGeometry(0, static_cast<int>(SidePanelMetrics::topInset), container_->width(),
                    std::max(0, container_->height() - static_cast<int>(SidePanelMetrics::topInset)));
    }
    return NiblessView::eventFilter(watched, event);
}

void NotificationsSidePanelRootView::resizeEvent(QResizeEvent* event) {
    NiblessView::resizeEvent(event);
    if (onLayout) {
        onLayout();
    }
}

/// An application-wide filter of left mouse presses that always lets them through.
class NotificationsSidePanelViewController::OutsideClickMonitor final : public QObject {
public:
    explicit OutsideClickMonitor(std::function<void(QWindow*, QPointF)> handler) : handler_(std::move(handler)) {
        qApp->installEventFilter(this);
    }
    ~OutsideClickMonitor() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that propagates to the parents is seen once.
        const auto key = std::pair(mouse->timestamp(), mouse->globalPosition());
        if (mouse->button() != Qt::LeftButton || key == lastPress_) {
            return false;
        }
        lastPress_ = key;
        handler_(static_cast<QWidget*>(watched)->window()->windowHandle(), mouse->globalPosition());
        return false;
    }

private:
    std::function<void(QWindow*, QPointF)> handler_;
    std::optional<std::pair<quint64, QPointF>> lastPress_;
};

/// The model's card: the card view, hidden at once and deleted later with the handle unless its section went first.
/// The handle goes when a new list drops the card, which may be published from inside the card's own action.
class NotificationsSidePanelViewController::CardHandle final : public SidePanelCard {
public:
    explicit CardHandle(std::shared_ptr<ImageLoader> imageLoader)
        : view_(Platform::ViewKit::NiblessView::create<NotificationCardView>(std::move(imageLoader)).release()) {}
    ~CardHandle() override {
        if (view_) {
            view_->hide();
            view_->deleteLater();
        }
    }
    CardHandle(const CardHandle&) = delete;
    CardHandle& operator=(const CardHandle&) = delete;

    void configure(const Notification& notification) override {
        if (view_) {
            view_->configure(notification);
        }
    }
    void showAsRead() override {
        if (view_) {
            view_->showAsRead();
        }
    }
    [[nodiscard]] bool isBeingAnimated() const override { return view_ && view_->isBeingAnimated; }
    void setHandlers(std::function<void()> onActionPerformed, std::function<void()> onDismissed) override {
        if (view_) {
            view_->onActionPerformed = std::move(onActionPerformed);
            view_->onDismissed = std::move(onDismissed);
        }
    }
    [[nodiscard]] NotificationCardView* view() const { return view_.data(); }

private:
    QPointer<NotificationCardView> view_;
};

NotificationsSidePanelViewController::NotificationsSidePanelViewController(
    Platform::Publishers::AnyPublisher<std::vector<Notification>> notificationsPublisher,
    std::shared_ptr<NotificationsAnalyticsTrackerType> analyticsTracker, std::shared_ptr<ImageLoader> imageLoader,
    Platform::Publishers::AnyScheduler mainScheduler)
    : model_(NotificationsSidePanelModel::create(std::move(analyticsTracker))),
      notificationsPublisher_(std::move(notificationsPublisher)), mainScheduler_(std::move(mainScheduler)),
      imageLoader_(std::move(imageLoader)), animations_(std::make_unique<Platform::Views::AnimationDriver>()) {
    model_->attach(*this);
}

// The model goes first: its subscription and its cards end before the views they are drawn in. The root view may
// stay in the host's window, so it no longer calls here.
NotificationsSidePanelViewController::~NotificationsSidePanelViewController() {
    outsideClickMonitor_.reset();
    model_->detach();
    model_.reset();
    if (isViewLoaded()) {
        rootView().onLayout = nullptr;
    }
}

NotificationsSidePanelView& NotificationsSidePanelViewController::sidePanelView() {
    (void)view();
    return *sidePanelView_;
}

std::unique_ptr<NotificationsSidePanelRootView> NotificationsSidePanelViewController::buildView() {
    auto root = Platform::ViewKit::NiblessView::create<NotificationsSidePanelRootView>();
    auto panel = Platform::ViewKit::NiblessView::create<NotificationsSidePanelView>();
    sidePanelView_ = panel.get();
    panel.release()->setParent(root.get());
    return root;
}

void NotificationsSidePanelViewController::viewDidLoad() {
    auto& root = rootView();
    root.onLayout = [this] { viewDidLayout(); };
    root.setVisible(isSidePanelOpen());
    if (isSidePanelOpen()) {
        setOutsideClickMonitorInstalled(true);
    }
    placePanel();
    model_->bind(notificationsPublisher_, mainScheduler_);
}

void NotificationsSidePanelViewController::viewDidLayout() {
    if (!isAnimatingPanelHeight_) {
        updatePanelHeight(false);
    }
    placePanel();
}

void NotificationsSidePanelViewController::placePanel() {
    if (!sidePanelView_ || !isViewLoaded()) {
        return;
    }
    auto& root = rootView();
    const double x = root.width() - SidePanelMetrics::edgeInset - SidePanelMetrics::width + translation_;
    sidePanelView_->setGeometry(static_cast<int>(std::lround(x)), 0, static_cast<int>(SidePanelMetrics::width),
                                static_cast<int>(std::lround(panelHeight_)));
}

void NotificationsSidePanelViewController::togglePanelVisibility() {
    (void)view();
    model_->togglePanelVisibility();
}

SidePanelSurface::Card NotificationsSidePanelViewController::makeCard() {
    return std::make_shared<CardHandle>(imageLoader_);
}

void NotificationsSidePanelViewController::setContentScrollable(bool scrollable) {
    sidePanelView().setContentScrollable(scrollable);
}

void NotificationsSidePanelViewController::updatePanelHeight(bool animated) {
    if (!isViewLoaded()) {
        return;
    }
    auto& root = rootView();
    const auto* container = root.parentWidget();
    const auto target =
        sidePanelHeight(model_->isPanelContentEmpty(),
                        container ? std::optional<double>(container->height()) : std::nullopt, root.height());
    if (!target || *target == panelHeight_) {
        return;
    }
    const QString name = QStringLiteral("panelHeight");
    if (!animated) {
        if (auto* running = animations_->running(name)) {
            running->stop();
        }
        panelHeight_ = *target;
        placePanel();
        return;
    }
    isAnimatingPanelHeight_ = true;
    animations_->animate(name, panelHeight_, *target, Animation::easeInOut(0.25), [this](const QVariant& value) {
        panelHeight_ = value.toDouble();
        placePanel();
    });
    if (auto* running = animations_->running(name)) {
        QObject::connect(running, &QAbstractAnimation::finished, [alive = std::weak_ptr<bool>(alive_), this] {
            if (alive.lock()) {
                isAnimatingPanelHeight_ = false;
            }
        });
    } else {
        isAnimatingPanelHeight_ = false;
    }
}

void NotificationsSidePanelViewController::setSections(const std::vector<Card>& unread, const std::vector<Card>& read) {
    auto& panel = sidePanelView();
    for (QVBoxLayout* layout : {&panel.unreadSection(), &panel.readSection()}) {
        while (auto* item = layout->takeAt(0)) {
            delete item;
        }
    }
    const auto fill = [](QVBoxLayout& layout, const std::vector<Card>& cards) {
        for (const auto& card : cards) {
            if (auto* view = static_cast<const CardHandle&>(*card).view()) {
                layout.addWidget(view);
                view->show();
            }
        }
    };
    fill(panel.unreadSection(), unread);
    fill(panel.readSection(), read);
}

void NotificationsSidePanelViewController::updateSections(bool hasUnread, bool hasRead) {
    sidePanelView().updateSectionVisibility(hasUnread, hasRead);
    sidePanelView().updateSectionConstraints(hasUnread, hasRead);
}

void NotificationsSidePanelViewController::moveCardToReadSection(const Card& card, std::function<void()> completion) {
    if (auto* view = static_cast<const CardHandle&>(*card).view()) {
        // The completion keeps the card.
        sidePanelView().moveCardToReadSection(*view, [card, completion = std::move(completion)] { completion(); });
    }
}

void NotificationsSidePanelViewController::removeCard(const Card& card, std::function<void()> completion) {
    if (auto* view = static_cast<const CardHandle&>(*card).view()) {
        sidePanelView().removeCard(*view, [card, completion = std::move(completion)] { completion(); });
    } else {
        completion();
    }
}

void NotificationsSidePanelViewController::setOutsideClickMonitorInstalled(bool installed) {
    if (!installed) {
        outsideClickMonitor_.reset();
        return;
    }
    if (!outsideClickMonitor_) {
        outsideClickMonitor_ = std::make_unique<OutsideClickMonitor>(
            [alive = std::weak_ptr<bool>(alive_), this](QWindow* window, QPointF global) {
                if (alive.lock()) {
                    handleOutsideClick(window, global);
                }
            });
    }
}

void NotificationsSidePanelViewController::handleOutsideClick(QWindow* window, QPointF globalPosition) {
    if (!isSidePanelOpen() || !sidePanelView_) {
        return;
    }
    QWindow* panelWindow = sidePanelView_->window()->windowHandle();
    if (!panelWindow) {
        return;
    }
    const QPoint global = globalPosition.toPoint();
    for (QWidget* view : ignoredViewsProvider ? ignoredViewsProvider() : std::vector<QWidget*>{}) {
        if (view && view->window()->windowHandle() == window && view->rect().contains(view->mapFromGlobal(global))) {
            return;
        }
    }
    if (window && window == panelWindow && !sidePanelView_->rect().contains(sidePanelView_->mapFromGlobal(global))) {
        togglePanelVisibility();
    }
}

void NotificationsSidePanelViewController::applyPanelVisibility(bool open, bool animated) {
    auto& root = rootView();
    auto& panel = sidePanelView();
    const double closed = sidePanelClosedOffset(panel.width(), panel.sizeHint().width());
    const QString name = QStringLiteral("panelSlide");
    if (auto* running = animations_->running(name)) {
        running->stop();
    }
    const auto slide = [this](const QVariant& value) {
        translation_ = value.toDouble();
        placePanel();
    };
    if (open) {
        translation_ = 0;
        root.show();
        updatePanelHeight(false);
        placePanel();
        if (animated) {
            animations_->animate(name, closed, 0.0, Animation::easeOut(0.25), slide);
        }
        return;
    }
    translation_ = closed;
    placePanel();
    if (!animated) {
        root.hide();
        return;
    }
    animations_->animate(name, 0.0, closed, Animation::easeIn(0.2), slide);
    const auto hideIfStillClosed = [alive = std::weak_ptr<bool>(alive_), this] {
        if (alive.lock() && !isSidePanelOpen() && isViewLoaded()) {
            rootView().hide();
        }
    };
    if (auto* running = animations_->running(name)) {
        QObject::connect(running, &QAbstractAnimation::finished, hideIfStillClosed);
    } else {
        hideIfStillClosed();
    }
}

} // namespace NoticeBoardUI
