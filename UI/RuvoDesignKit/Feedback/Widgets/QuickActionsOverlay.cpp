/*
 * Lays a row of quick-action buttons over a host's top corner and fades it in and out. Enter and
 * leave events, the host's through an event filter and the row's own, set two flags; either one
 * counts as hover for the visibility object, whose change callback starts a fade that feeds
 * `setDrawnOpacity`. Separately, geometry and layout events of the host and layout requests of the
 * row lead to `place`. `opacity_` links the paths: a new fade starts from it, and a host shown
 * again gets it back.
 */
#include <RuvoDesignKit/Feedback/Widgets/QuickActionsOverlay.hpp>

#include <RuvoDesignKit/Feedback/QuickActionsStyle.hpp>
#include <RuvoDesignKit/Feedback/Widgets/QuickActionView.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Views/Animation.hpp>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

#include <cmath>
#include <set>
#include <utility>

namespace RuvoDesignKit {

namespace {

// Qt clips a child to its parent's rectangle, so a row that stands out of the host has to be its
// sibling. The choice is made once, at construction: the host needs its parent before that.
QWidget* ownerOf(QWidget& host) {
    return host.parentWidget() ? host.parentWidget() : &host;
}

} // namespace

QuickActionsOverlay::QuickActionsOverlay(QWidget& host, QuickActionsConfiguration configuration,
                                         std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QWidget(ownerOf(host)), host_(&host), configuration_(std::move(configuration)) {
    // Settled before the first use, so the visibility and every button run on one clock.
    if (!clock) {
        clock = Platform::Concurrency::ContinuousClock::shared();
    }
    visibility_ = std::make_unique<QuickActionsVisibility>(
        configuration_.showOnHover, configuration_.debounceHoverEvents, configuration_.forceShow, clock);

    auto* buttons = new QWidget;
    auto* rowLayout = new QHBoxLayout(buttons);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(int(QuickActionsStyle::spacing));
    std::set<QuickActionKind> kinds;
    for (const auto& model : configuration_.quickActions) {
        // Two models of one kind share one identity: the first one stands for both.
        if (!model || !kinds.insert(model->kind()).second) {
            continue;
        }
        auto* button = new QuickActionView(model, clock);
        rowLayout->addWidget(button, 0, Qt::AlignVCenter);
        buttons_.push_back(button);
    }
    row_ = buttons;
    if (configuration_.backgroundStyle == QuickActionsBackgroundStyle::groupedContainer) {
        auto* container = new SurfaceFrame(buttons);
        container->setTreatment(
            [](Platform::Views::ColorScheme, bool) { return QuickActionsStyle::groupedContainer(); });
        row_ = container;
    }
    // The hook may answer null, and the row is then shown unwrapped. `row()` keeps answering the
    // row itself, not the wrapper.
    QWidget* shown = configuration_.customizeContainer ? configuration_.customizeContainer(row_) : row_;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shown ? shown : row_);

    // The first state is applied without a fade, so a forced row has opacity 1 as soon as it is
    // built; later changes go through the callback and animate.
    visibility_->setOnChange([this] { applyVisibility(true); });
    applyVisibility(false);

    host.installEventFilter(this);
    place();
    if (host.isVisible()) {
        setDrawnOpacity(opacity_);
    }
}

void QuickActionsOverlay::setDrawnOpacity(double opacity) {
    opacity_ = opacity;
    // The effect only while fading, so that the effects inside the row (the symbols' blend) draw normally at
    // rest: the toolkit cannot nest them. A fully hidden row is simply not shown.
    if (opacity > 0 && opacity < 1) {
        auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    } else if (graphicsEffect()) {
        // Qt deletes the effect it is told to drop, so the next fade makes a new one.
        setGraphicsEffect(nullptr);
    }
    // A row fading in is there from its first step on.
    setVisible((opacity > 0 || visibility_->isVisible()) && host_ && host_->isVisible());
}

void QuickActionsOverlay::applyVisibility(bool animated) {
    const bool visible = visibility_->isVisible();
    // A transparent row takes no clicks: they reach the host below it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    const double target = visible ? 1 : 0;
    if (animated) {
        // Starts from the opacity drawn now, not from the opposite end: a fade-out turned round at
        // 0.6 goes from 0.6 to 1 without a jump.
        driver_.animate("opacity", opacity_, target, Platform::Views::Animation::defaultAnimation(),
                        [this](const QVariant& value) { setDrawnOpacity(value.toDouble()); });
    } else {
        setDrawnOpacity(target);
    }
}

void QuickActionsOverlay::place() {
    if (!host_) {
        return;
    }
    // The size comes first, since the trailing position depends on `width()`.
    adjustSize();
    const QRect hostRect = parentWidget() == host_.data() ? host_->rect() : host_->geometry();
    const bool trailing = configuration_.alignment == Qt::Alignment(Qt::AlignTrailing);
    const int offset = int(QuickActionsStyle::cornerOffset);
    // `QRect::right()` is the last column inside, hence the + 1: a host 300 wide at 0 has right
    // 299, so with an offset of 5 the row's right edge lands at 300 + 5 = 305.
    const int x = trailing ? hostRect.right() + 1 - width() + offset : hostRect.left() - offset;
    move(x, hostRect.top() - offset);
    raise();
}

// Either flag is enough, so the pointer over the part of the row outside the host still counts as
// hover.
void QuickActionsOverlay::hoverChanged() {
    visibility_->hoverChanged(hostHovered_ || rowHovered_);
}

bool QuickActionsOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_.data()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            place();
            break;
        case QEvent::Show:
            place();
            setDrawnOpacity(opacity_);
            break;
        case QEvent::Hide:
            // A sibling does not disappear with the host by itself. `opacity_` stays as it is, and
            // the Show case decides from it whether the row returns.
            hide();
            break;
        case QEvent::Enter:
        case QEvent::Leave:
            if (configuration_.showOnHover) {
                hostHovered_ = event->type() == QEvent::Enter;
                hoverChanged();
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool QuickActionsOverlay::event(QEvent* event) {
    if ((event->type() == QEvent::Enter || event->type() == QEvent::Leave) && configuration_.showOnHover) {
        rowHovered_ = event->type() == QEvent::Enter;
        hoverChanged();
    } else if (event->type() == QEvent::LayoutRequest) {
        // The base class handles the request first. A trailing row whose width changed must then
        // move: 20 wider means 20 further left to keep its right edge.
        const bool handled = QWidget::event(event);
        place();
        return handled;
    }
    return QWidget::event(event);
}

QuickActionsOverlay& attachQuickActions(QWidget& host, QuickActionsConfiguration configuration,
                                        std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    auto* overlay = new QuickActionsOverlay(host, std::move(configuration), std::move(clock));
    if (overlay->parentWidget() != &host) {
        // A row inside the host dies with it, but one owned by the host's parent would outlive it.
        // The returned reference is good only until that deletion.
        QObject::connect(&host, &QObject::destroyed, overlay, &QObject::deleteLater);
    }
    return *overlay;
}

QuickActionsOverlay& attachCloseButton(QWidget& host, bool debounceHoverEvents, std::function<void()> action,
                                       std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    QuickActionsConfiguration configuration;
    configuration.quickActions = {
        std::make_shared<QuickActionViewModel>(QuickActionKind::singleCloseButton, false, std::move(action))};
    configuration.backgroundStyle = QuickActionsBackgroundStyle::empty;
    configuration.showOnHover = true;
    configuration.debounceHoverEvents = debounceHoverEvents;
    configuration.forceShow = false;
    configuration.alignment = Qt::AlignTrailing;
    return attachQuickActions(host, std::move(configuration), std::move(clock));
}

} // namespace RuvoDesignKit
