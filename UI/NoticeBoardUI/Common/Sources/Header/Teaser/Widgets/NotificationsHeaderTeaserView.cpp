#include <NoticeBoardUI/Common/Sources/Header/Teaser/Widgets/NotificationsHeaderTeaserView.hpp>

#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>

#include <Platform/Publishers/UIScheduler.hpp>
#include <Platform/ViewKit/ColorPalette.hpp>
#include <Platform/ViewKit/Style.hpp>
#include <Platform/ViewKit/Widgets/SimpleViews.hpp>
#include <Platform/ViewKit/Widgets/StyleProxy.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/WidgetOpacity.hpp>

#include <QCursor>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace NoticeBoardUI {

using Platform::ViewKit::ColorPalette;
using Platform::ViewKit::StyleBuilder;
using Platform::ViewKit::TextAlignment;
using Platform::Views::Animation;

namespace {

constexpr double cornerRadius = 16;
constexpr double titleWidth = 264;
constexpr double messageWidth = 272;
constexpr double columnWidth = 314;
constexpr const char* opacityProperty = "teaserOpacity";

const Platform::ViewKit::Style& teaserTitleStyle() {
    static const auto style = StyleBuilder()
                                  .multiline(TextAlignment::left, 0)
                                  .text(Platform::ViewKit::FontStyle::semibold14())
                                  .textColor(ColorPalette::Text::primaryOnDark())
                                  .build();
    return style;
}

const Platform::ViewKit::Style& teaserDescriptionStyle() {
    static const auto style = StyleBuilder()
                                  .multiline(TextAlignment::left, 0)
                                  .text(Platform::ViewKit::FontStyle::regular14())
                                  .textColor(ColorPalette::white0_90())
                                  .build();
    return style;
}

const Animation& layoutCurve(double duration) {
    thread_local Animation curve = Animation::timingCurve({0.2, 0.0}, {0.0, 1.0}, duration);
    if (curve.duration() != duration) {
        curve = Animation::timingCurve({0.2, 0.0}, {0.0, 1.0}, duration);
    }
    return curve;
}

TeaserLayoutMetrics between(const TeaserLayoutMetrics& from, const TeaserLayoutMetrics& to, double progress) {
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return {mix(from.cardWidth, to.cardWidth),
            mix(from.cardHeight, to.cardHeight),
            mix(from.iconTop, to.iconTop),
            mix(from.iconLeading, to.iconLeading),
            mix(from.iconSize, to.iconSize),
            mix(from.contentTop, to.contentTop),
            mix(from.contentLeading, to.contentLeading),
            mix(from.titleClipHeight, to.titleClipHeight),
            to.teaserAlpha,
            to.detailsAlpha};
}

/// A rounded rectangle of one colour: the bell's slot.
class SlotView : public QWidget {
public:
    SlotView() { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, Platform::ViewKit::qColor(ColorPalette::black0_40(), *this));
    }
};

} // namespace

/// The card's sheen: white at 0.12 at the top to 0.07 at the bottom.
class NotificationsHeaderTeaserView::GradientOverlayView : public Platform::ViewKit::NiblessView {
public:
    static constexpr QColor top{255, 255, 255, 31};
    static constexpr QColor bottom{255, 255, 255, 18};

    GradientOverlayView() { setAttribute(Qt::WA_TransparentForMouseEvents); }

    /// The sheen at `y`, a fraction of the card's height from its top.
    [[nodiscard]] static QColor at(double y) {
        QColor sheen = top;
        sheen.setAlphaF(static_cast<float>(top.alphaF() + (bottom.alphaF() - top.alphaF()) * std::clamp(y, 0.0, 1.0)));
        return sheen;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        painter.fillPath(path, gradient);
    }
};

/// The message, drawn whole: never cut to its bounds.
class NotificationsHeaderTeaserView::DescriptionLabel : public Platform::ViewKit::TextLabel {
public:
    [[nodiscard]] bool wantsDefaultClipping() const override { return false; }
};

NotificationsHeaderTeaserView::NotificationsHeaderTeaserView()
    : background_(Platform::ViewKit::NiblessView::create<Platform::ViewKit::BorderedMaterialView>().release()),
      backgroundGradient_(new GradientOverlayView), contentClipView_(new Platform::ViewKit::NiblessView),
      iconView_(Platform::ViewKit::NiblessView::create<NotificationCardImageView>().release()),
      contentColumn_(new QWidget), titleClipView_(new Platform::ViewKit::NiblessView),
      titleLabel_(new Platform::ViewKit::TextLabel), detailsView_(new QWidget), descriptionLabel_(new DescriptionLabel),
      footerView_(new QWidget),
      actionButton_(Platform::ViewKit::NiblessView::create<Platform::ViewKit::AwesomeButton>().release()),
      embeddedButtonSlotView_(new SlotView),
      closeButtonContainer_(Platform::ViewKit::NiblessView::create<NotificationCloseButtonView>(
                                NotificationCloseButtonView::BlendingMode::behindWindow)
                                .release()) {
    // Parents first, so that every child is owned from here on.
    Platform::ViewKit::addSubviews(*this, {background_, backgroundGradient_, contentClipView_, detailsView_,
                                           embeddedButtonSlotView_, closeButtonContainer_});
    Platform::ViewKit::addSubviews(*contentClipView_, {iconView_, contentColumn_});
    Platform::ViewKit::addSubviews(*contentColumn_, {titleClipView_});
    Platform::ViewKit::addSubviews(*titleClipView_, {titleLabel_});
    Platform::ViewKit::addSubviews(*detailsView_, {descriptionLabel_, footerView_});
    Platform::ViewKit::addSubviews(*footerView_, {actionButton_});
}

NotificationsHeaderTeaserView::~NotificationsHeaderTeaserView() {
    if (observedWindow_) {
        observedWindow_->removeEventFilter(this);
    }
}

Platform::ViewKit::TextLabel& NotificationsHeaderTeaserView::descriptionLabel() const {
    return *descriptionLabel_;
}

void NotificationsHeaderTeaserView::setupAppearance() {
    background_->setCornerRadius(cornerRadius);
    background_->setBlendingMode(Platform::ViewKit::BorderedMaterialView::BlendingMode::behindWindow);
    titleLabel_->applyStyle(teaserTitleStyle());
    descriptionLabel_->applyStyle(teaserDescriptionStyle());
    actionButton_->setKind(Platform::ViewKit::AwesomeButtonStyle::Kind::translucent);
    actionButton_->setAppearance(Platform::ViewKit::AwesomeButtonAppearance::onDark);
    auto layout = Platform::ViewKit::AwesomeButtonStyle::LayoutConfiguration::small();
    layout.cornerRadius = 6;
    actionButton_->setLayoutConfiguration(layout);
    actionButton_->setAction([this] { handleActionTap(); });
    closeButtonContainer_->onTap = [self = QPointer(this)] {
        if (self) {
            self->handleCloseButtonTap();
        }
    };
    actionButton_->setAccessibleName(QStringLiteral("action"));
    Platform::Views::setAccessibilityIdentifier(*actionButton_,
                                                QStringLiteral("NotificationCenter.teaserActionButton"));
    Platform::Views::setAccessibilityIdentifier(*iconView_, QStringLiteral("NotificationCenter.teaserImageView"));
    Platform::Views::setAccessibilityIdentifier(*titleLabel_, QStringLiteral("NotificationCenter.teaserTitleLabel"));
    Platform::Views::setAccessibilityIdentifier(*descriptionLabel_,
                                                QStringLiteral("NotificationCenter.teaserDescriptionLabel"));
    setMouseTracking(true);
}

void NotificationsHeaderTeaserView::buildUI() {
    // The close button is the topmost subview.
    closeButtonContainer_->raise();
}

void NotificationsHeaderTeaserView::buildLayout() {
    applyStateWithoutAnimation();
}

TeaserTextMeasures NotificationsHeaderTeaserView::textMeasures() const {
    const QFontMetricsF title(titleLabel_->font());
    const QFontMetricsF message(descriptionLabel_->font());
    const auto wrapped = [](const QFontMetricsF& metrics, const QString& text, double width) {
        return std::ceil(metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height());
    };
    const QSizeF line = title.size(Qt::TextSingleLine, titleLabel_->text());
    return {wrapped(title, titleLabel_->text(), titleWidth),
            {std::ceil(line.width()), std::ceil(line.height())},
            wrapped(message, descriptionLabel_->text(), messageWidth)};
}

Platform::Views::Size NotificationsHeaderTeaserView::windowFootprint(std::span<const State> states) const {
    return NoticeBoardUI::windowFootprint(states, textMeasures());
}

QRect NotificationsHeaderTeaserView::cardFrame() const {
    return QRectF(overhangLeft, overhangTop, applied_.cardWidth, applied_.cardHeight).toAlignedRect();
}

QRect NotificationsHeaderTeaserView::hoverRect() const {
    return cardFrame().united(closeButtonContainer_->geometry());
}

bool NotificationsHeaderTeaserView::isInWindow() const {
    return isVisible();
}

bool NotificationsHeaderTeaserView::isPointerInside() const {
    return isVisible() && hoverRect().contains(mapFromGlobal(QCursor::pos()));
}

void NotificationsHeaderTeaserView::applyLayoutMetrics(const TeaserLayoutMetrics& metrics) {
    const double teaserAlpha = applied_.teaserAlpha;
    const double detailsAlpha = applied_.detailsAlpha;
    applied_ = metrics;
    // Opacities are the fades' business.
    applied_.teaserAlpha = teaserAlpha;
    applied_.detailsAlpha = detailsAlpha;
}

void NotificationsHeaderTeaserView::layoutChildren() {
    const auto& m = applied_;
    const auto measures = textMeasures();
    const QSize size(overhangLeft + static_cast<int>(std::ceil(m.cardWidth)),
                     overhangTop + static_cast<int>(std::ceil(m.cardHeight)));
    if (size != this->size()) {
        // The card grows and shrinks from the bell, so the trailing edge stays.
        const int trailing = geometry().x() + geometry().width();
        setGeometry(trailing - size.width(), geometry().y(), size.width(), size.height());
    }
    const QRect card = cardFrame();
    background_->setGeometry(card);
    backgroundGradient_->setGeometry(card);
    contentClipView_->setGeometry(card);
    iconView_->setGeometry(QRectF(m.iconLeading, m.iconTop, m.iconSize, m.iconSize).toRect());
    contentColumn_->setGeometry(QRectF(m.contentLeading, m.contentTop, columnWidth, m.titleClipHeight).toRect());
    titleClipView_->setGeometry(QRectF(0, 0, titleWidth, m.titleClipHeight).toRect());
    titleLabel_->setGeometry(
        QRectF(0, 0, titleWidth, std::max(measures.wrappedTitleHeight, measures.singleLineTitleSize.height)).toRect());
    // The message starts 4 points below the last title line.
    const double detailsTop = measures.wrappedTitleHeight + 4;
    const double messageHeight = measures.wrappedMessageHeight;
    detailsView_->setGeometry(QRectF(overhangLeft + m.contentLeading, overhangTop + m.contentTop + detailsTop,
                                     columnWidth, messageHeight + 12 + 24)
                                  .toRect());
    descriptionLabel_->setGeometry(QRectF(0, 0, messageWidth, messageHeight).toRect());
    footerView_->setGeometry(QRectF(0, messageHeight + 12, columnWidth - 16, 24).toRect());
    const int buttonWidth = actionButton_->sizeHint().width();
    actionButton_->setGeometry(footerView_->width() - buttonWidth, 0, buttonWidth, 24);
    embeddedButtonSlotView_->setGeometry(QRectF(overhangLeft + m.cardWidth - 6 - 32, overhangTop + 6, 32, 32).toRect());
    closeButtonContainer_->move(overhangLeft - 8, overhangTop - 2);
}

QColor NotificationsHeaderTeaserView::colorBehindSlot(const QColor& window) const {
    using RuvoDesignKit::over;
    const QRect card = cardFrame();
    const double y =
        card.height() > 0 ? (embeddedButtonSlotView_->geometry().center().y() - card.top()) / double(card.height()) : 0;
    QColor shown = over(GradientOverlayView::at(y), background_->surfaceColor());
    shown.setAlphaF(static_cast<float>(presentedOpacity(*this)));
    return over(shown, window);
}

double NotificationsHeaderTeaserView::presentedOpacity(const QWidget& widget) {
    if (const auto* close = qobject_cast<const NotificationCloseButtonView*>(&widget)) {
        return close->opacity();
    }
    const auto value = widget.property(opacityProperty);
    return value.isValid() ? value.toDouble() : 1.0;
}

void NotificationsHeaderTeaserView::setOpacity(QWidget& widget, double opacity) {
    if (auto* close = qobject_cast<NotificationCloseButtonView*>(&widget)) {
        close->setOpacity(opacity);
        return;
    }
    widget.setProperty(opacityProperty, opacity);
    Platform::Views::setWidgetOpacity(widget, opacity);
}

namespace {

QString fadeName(const QWidget& widget) {
    return QStringLiteral("fade.") + QString::number(reinterpret_cast<quintptr>(&widget), 16);
}

} // namespace

void NotificationsHeaderTeaserView::fadeOpacity(QWidget& widget, double target, double duration,
                                                double fadeOutFraction) {
    const auto fade = teaserFade(target, duration, fadeOutFraction);
    const double presented = presentedOpacity(widget);
    if (auto* running = animations_.running(fadeName(widget))) {
        running->stop();
    }
    if (fade.length <= 0 || !needsFade(presented, target)) {
        setOpacity(widget, target);
        return;
    }
    // The start value holds through a fade-in's delay.
    const Animation easing = Animation::easeOut(fade.length);
    QPointer<QWidget> guarded(&widget);
    animations_.animate(fadeName(widget), 0.0, fade.delay + fade.length, Animation::linear(fade.delay + fade.length),
                        [this, guarded, presented, target, fade, easing](const QVariant& value) {
                            if (!guarded) {
                                return;
                            }
                            const double seconds = value.toDouble();
                            const double progress = seconds <= fade.delay ? 0 : easing.progress(seconds - fade.delay);
                            setOpacity(*guarded, presented + (target - presented) * progress);
                        });
}

void NotificationsHeaderTeaserView::applyStateWithoutAnimation() {
    for (QWidget* widget :
         std::initializer_list<QWidget*>{this, descriptionLabel_, footerView_, closeButtonContainer_}) {
        if (auto* running = animations_.running(fadeName(*widget))) {
            running->stop();
        }
    }
    if (auto* running = animations_.running(QStringLiteral("layout"))) {
        running->stop();
    }
    const auto metrics = layoutMetrics(state_, textMeasures());
    applied_ = metrics;
    setOpacity(*this, metrics.teaserAlpha);
    setOpacity(*descriptionLabel_, metrics.detailsAlpha);
    setOpacity(*footerView_, metrics.detailsAlpha);
    setOpacity(*closeButtonContainer_, metrics.detailsAlpha);
    layoutChildren();
}

void NotificationsHeaderTeaserView::setState(State state, std::function<void()> completion) {
    if (state == state_) {
        if (completion) {
            completion();
        }
        return;
    }
    const State old = state_;
    state_ = state;
    if (isInWindow()) {
        isHoverLocked_ = true;
        const State both[] = {old, state};
        reportFootprint(both);
        animateTransition(old, state, [self = QPointer(this), completion = std::move(completion)] {
            if (self) {
                self->finishTransition(completion);
            }
        });
        return;
    }
    teaserAnimator_.advance();
    applyStateWithoutAnimation();
    const State target[] = {state};
    reportFootprint(target);
    isHoverLocked_ = false;
    if (completion) {
        completion();
    }
    if (onTransitionFinished) {
        onTransitionFinished();
    }
}

void NotificationsHeaderTeaserView::finishTransition(const std::function<void()>& completion) {
    isHoverLocked_ = false;
    const State current[] = {state_};
    reportFootprint(current);
    if (completion) {
        completion();
    }
    if (onTransitionFinished) {
        onTransitionFinished();
    }
    reportShownIfVisible();
}

void NotificationsHeaderTeaserView::animateTransition(State from, State to, std::function<void()> completion) {
    // Start from settled frames.
    layoutChildren();
    const auto target = layoutMetrics(to, textMeasures());
    const double duration = transitionDuration(from, to);
    fadeOpacity(*descriptionLabel_, target.detailsAlpha, duration, messageFadeOutFraction);
    fadeOpacity(*closeButtonContainer_, target.detailsAlpha, duration, closeButtonFadeOutFraction);
    fadeOpacity(*footerView_, target.detailsAlpha, duration, footerFadeOutFraction);

    const double presented = presentedOpacity(*this);
    if (auto* running = animations_.running(fadeName(*this))) {
        running->stop();
    }
    if (needsFade(presented, target.teaserAlpha)) {
        animations_.animate(fadeName(*this), presented, target.teaserAlpha, Animation::easeOut(0.5 * duration),
                            [this](const QVariant& value) { setOpacity(*this, value.toDouble()); });
    } else {
        setOpacity(*this, target.teaserAlpha);
    }

    const auto token = teaserAnimator_.advance();
    const auto start = applied_;
    animations_.animate(QStringLiteral("layout"), 0.0, 1.0, layoutCurve(duration),
                        [this, start, target](const QVariant& value) {
                            applyLayoutMetrics(between(start, target, value.toDouble()));
                            layoutChildren();
                        });
    if (auto* running = animations_.running(QStringLiteral("layout"))) {
        connect(running, &QAbstractAnimation::finished, this, [this, token, completion = std::move(completion)] {
            if (teaserAnimator_.isCurrent(token) && completion) {
                completion();
            }
        });
    }
}

void NotificationsHeaderTeaserView::reportFootprint(std::span<const State> states) {
    if (onWindowFootprintChanged) {
        onWindowFootprintChanged(windowFootprint(states));
    }
}

void NotificationsHeaderTeaserView::update(const std::optional<Notification>& notification,
                                           const std::shared_ptr<ImageLoader>& imageLoader) {
    if (notification == currentNotification_) {
        return;
    }
    currentNotification_ = notification;
    if (!notification) {
        pendingSwap_.reset();
        setState(State::hidden);
        return;
    }
    // The texts still show the old notification until the hide ends; the swap waits in `pendingSwap_`.
    pendingSwap_ = PendingSwap{*notification, imageLoader};
    setState(State::hidden, [self = QPointer(this)] {
        if (self) {
            self->completeSwap();
        }
    });
}

void NotificationsHeaderTeaserView::completeSwap() {
    auto swap = std::exchange(pendingSwap_, std::nullopt);
    if (!swap) {
        return;
    }
    configure(swap->notification, swap->imageLoader);
    setState(State::collapsed);
}

void NotificationsHeaderTeaserView::configure(const Notification& notification,
                                              const std::shared_ptr<ImageLoader>& imageLoader) {
    currentNotification_ = notification;
    imageLoader_ = imageLoader;
    titleLabel_->setStringValue(QString::fromStdString(notification.title));
    descriptionLabel_->setStringValue(QString::fromStdString(notification.message));
    configureActionButton(notification);
    if (imageLoader) {
        iconView_->configure(notification.image, false, imageLoader);
    }
    titleLabel_->applyStyle(teaserTitleStyle());
    applyStateWithoutAnimation();
}

void NotificationsHeaderTeaserView::configureIcon(const NotificationImageReference& image,
                                                  const std::shared_ptr<ImageLoader>& imageLoader) {
    if (imageLoader) {
        iconView_->configure(image, false, imageLoader);
    }
}

void NotificationsHeaderTeaserView::configureActionButton(const Notification& notification) {
    if (notification.actionButtonTitle && notification.action) {
        actionButton_->setTitle(QString::fromStdString(*notification.actionButtonTitle));
        actionButton_->setImage(notification.action->kind() == NotificationAction::ActionKind::link
                                    ? Platform::ViewKit::arrowUp()
                                    : std::nullopt);
        actionButton_->show();
        observeModalStatus(notification);
        return;
    }
    actionButton_->hide();
    actionButton_->setImage(std::nullopt);
    modalStatusSubscription_.cancel();
}

void NotificationsHeaderTeaserView::observeModalStatus(const Notification& notification) {
    if (notification.action->kind() == NotificationAction::ActionKind::modal && notification.modalStatusPublisher) {
        modalStatusSubscription_ =
            notification.modalStatusPublisher->map([](const ModalPayload& payload) { return payload.status; })
                .receive(Platform::Publishers::UIScheduler::shared())
                .sink([self = QPointer(this)](const NotificationModalStatus& status) {
                    if (self) {
                        self->actionButton_->setBusy(status.isPending());
                        self->actionButton_->setEnabled(!status.isFailed());
                    }
                });
        return;
    }
    modalStatusSubscription_.cancel();
    actionButton_->setBusy(false);
    actionButton_->setEnabled(true);
}

void NotificationsHeaderTeaserView::handleActionTap() {
    // While it hides for a swap the teaser shows one notification and holds the next: it takes no taps.
    if (!currentNotification_ || pendingSwap_) {
        return;
    }
    if (onActionButtonTap) {
        onActionButtonTap(*currentNotification_);
    }
    if (currentNotification_ && currentNotification_->action) {
        (void)currentNotification_->action->perform();
    }
    if (currentNotification_) {
        currentNotification_->setReadState(true);
    }
}

void NotificationsHeaderTeaserView::handleCloseButtonTap() {
    if (!currentNotification_ || pendingSwap_) {
        return;
    }
    if (onCloseButtonTap) {
        onCloseButtonTap(*currentNotification_);
    }
    if (currentNotification_) {
        currentNotification_->setReadState(true);
    }
}

void NotificationsHeaderTeaserView::reportShownIfVisible() {
    if (!currentNotification_ || state_ == State::hidden || !isVisible() || !onShown) {
        return;
    }
    const QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    if (!handle || !handle->isExposed() || top->windowOpacity() <= 0) {
        return;
    }
    onShown(*currentNotification_);
}

void NotificationsHeaderTeaserView::enterEvent(QEnterEvent* event) {
    NiblessView::enterEvent(event);
    pointerWasInside_ = true;
    if (onMouseEntered) {
        onMouseEntered();
    }
}

void NotificationsHeaderTeaserView::leaveEvent(QEvent* event) {
    NiblessView::leaveEvent(event);
    // Still over the card or its close button: not an exit.
    if (hoverRect().contains(mapFromGlobal(QCursor::pos()))) {
        return;
    }
    pointerWasInside_ = false;
    if (onMouseExited) {
        onMouseExited();
    }
}

void NotificationsHeaderTeaserView::mouseMoveEvent(QMouseEvent* event) {
    NiblessView::mouseMoveEvent(event);
    // The overhang around the close button lies in the frame but outside the hover area.
    const bool inside = hoverRect().contains(mapFromGlobal(QCursor::pos()));
    if (inside == pointerWasInside_) {
        return;
    }
    pointerWasInside_ = inside;
    const auto& callback = inside ? onMouseEntered : onMouseExited;
    if (callback) {
        callback();
    }
}

void NotificationsHeaderTeaserView::showEvent(QShowEvent* event) {
    NiblessView::showEvent(event);
    // A swap whose hide was cut short by a hidden window: the texts and the taps belong to one notification again.
    completeSwap();
    QWindow* handle = window()->windowHandle();
    if (handle != observedWindow_) {
        if (observedWindow_) {
            observedWindow_->removeEventFilter(this);
        }
        observedWindow_ = handle;
        if (handle) {
            handle->installEventFilter(this);
        }
    }
    if (onTransitionFinished) {
        onTransitionFinished();
    }
    reportShownIfVisible();
}

void NotificationsHeaderTeaserView::hideEvent(QHideEvent* event) {
    NiblessView::hideEvent(event);
    // Out of sight, a running transition's completion no longer counts (a swap it would have ended waits for the
    // next show).
    teaserAnimator_.advance();
    isHoverLocked_ = false;
}

bool NotificationsHeaderTeaserView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == observedWindow_ && event->type() == QEvent::Expose) {
        reportShownIfVisible();
    }
    return NiblessView::eventFilter(watched, event);
}

} // namespace NoticeBoardUI
