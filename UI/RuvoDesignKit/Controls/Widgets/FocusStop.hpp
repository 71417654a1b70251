#pragma once

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/ColorScheme.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRectF>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace RuvoDesignKit {

/// The ring a keyboard focus stop shows while it holds the focus: a 2-point line just inside the control's edge,
/// drawn by the control itself after its own look, and again over each of its children, so none of them hides it;
/// it lies within the control's bounds, where no ancestor's clip can cut it. No widget: it adds no child an owner
/// or assistive tools could meet.
class FocusRing final : public QObject {
public:
    static constexpr double lineWidth = 2;
    /// The corner radius of a ring that follows a capsule or a circle: half the shorter side.
    static constexpr double capsule = -1;

    FocusRing(QWidget& control, double cornerRadius);

    /// A blue that stands out on the light and the dark surfaces alike.
    [[nodiscard]] static QColor color(Platform::Views::ColorScheme scheme);
    /// The ring of `control`, if it is a focus stop.
    [[nodiscard]] static FocusRing* of(const QWidget& control);

    /// What the last paint drew: the line's bounds in the control's coordinates and its colour; none when the
    /// last paint drew no ring.
    struct Drawn {
        QRectF bounds;
        QColor color;
    };
    [[nodiscard]] const std::optional<Drawn>& drawn() const { return drawn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(QWidget& surface);

    QWidget& control_;
    double cornerRadius_;
    bool isPainting_ = false;
    std::optional<Drawn> drawn_;
};

/// Makes `control` a stop of the keyboard's focus chain: reached with Tab and Shift+Tab (a pointer's press leaves
/// the focus where it is) and scrolled into view then, pressed with Space or Return, and ringed while it holds the
/// focus. A button takes Return as it takes Space; any other control is pressed by `press`. Once made a stop, a
/// control leaves the chain and comes back by its focus policy alone.
void makeFocusStop(QWidget& control, double cornerRadius, std::function<void()> press = {});

/// Remembers which control inside `container` holds the focus, to put it back on its like once the container has
/// drawn its children anew: the control of the same accessibility identifier and rank, else the container's first
/// focus stop. Does nothing when the focus is elsewhere, or when the container has no stop left (its owner decides
/// then).
class FocusKeeper {
public:
    explicit FocusKeeper(QWidget& container);

    /// Puts the focus back once the new children are shown (on the next turn of the event loop).
    void restoreLater() const;

private:
    QPointer<QWidget> container_;
    bool hadFocus_ = false;
    QString identifier_;
    int rank_ = 0;
};

// Defined here rather than in a source of their own: small, and used across the view libraries.

namespace FocusStopDetail {

/// Takes Space and Return to a control that is no button: both press it.
class PressKeys final : public QObject {
public:
    PressKeys(QWidget& control, std::function<void()> press) : QObject(&control), press_(std::move(press)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isPressKey(*key)) {
            return false;
        }
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && press_) {
            // Held by value: the owner may drop the control from inside the call.
            const auto press = press_;
            press();
        }
        return true;
    }

private:
    static bool isPressKey(const QKeyEvent& key) {
        const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        return plain && (key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
    }

    std::function<void()> press_;
};

/// Gives a button's Return and Enter to its own Space handling, so that both keys press it alike (and a button
/// that refuses Space refuses them too).
class ReturnAsSpace final : public QObject {
public:
    explicit ReturnAsSpace(QAbstractButton& button) : QObject(&button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) {
            return false;
        }
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
        QApplication::sendEvent(watched, &space);
        return true;
    }
};

/// The focus stops below `container`, in the order they were made.
inline std::vector<QWidget*> focusStops(const QWidget& container) {
    std::vector<QWidget*> stops;
    for (QWidget* widget : container.findChildren<QWidget*>()) {
        if (FocusRing::of(*widget) && (widget->focusPolicy() & Qt::TabFocus) != 0) {
            stops.push_back(widget);
        }
    }
    return stops;
}

inline bool canTakeFocus(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace FocusStopDetail

// MARK: - FocusRing

inline FocusRing::FocusRing(QWidget& control, double cornerRadius)
    : QObject(&control), control_(control), cornerRadius_(cornerRadius) {
    control.installEventFilter(this);
}

inline QColor FocusRing::color(Platform::Views::ColorScheme scheme) {
    return scheme == Platform::Views::ColorScheme::dark ? QColor(0x5a, 0xa9, 0xff) : QColor(0x00, 0x5f, 0xcc);
}

inline FocusRing* FocusRing::of(const QWidget& control) {
    for (QObject* child : control.children()) {
        if (auto* ring = dynamic_cast<FocusRing*>(child)) {
            return ring;
        }
    }
    return nullptr;
}

inline bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &control_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn) {
            // The children as they are now draw the ring over themselves too.
            for (QWidget* child : control_.findChildren<QWidget*>()) {
                child->installEventFilter(this);
            }
            // Reached by a key, the control comes into view in every scrolled area that holds it, inner first.
            for (QWidget* holder = control_.parentWidget(); holder; holder = holder->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(holder);
                    area && area->widget() && area->widget()->isAncestorOf(&control_)) {
                    area->ensureWidgetVisible(&control_, 0, 8);
                }
            }
        }
        control_.update();
        return false;
    }
    auto* surface = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Paint || isPainting_ || !surface ||
        (surface != &control_ && !control_.isAncestorOf(surface))) {
        return false;
    }
    // The look first (through the other filters, as if this one were not there), then the ring over it.
    {
        const QScopedValueRollback painting(isPainting_, true);
        QCoreApplication::sendEvent(watched, event);
    }
    paint(*surface);
    return true;
}

inline void FocusRing::paint(QWidget& surface) {
    if (!control_.hasFocus()) {
        if (&surface == &control_) {
            drawn_.reset();
        }
        return;
    }
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor line =
        color(Platform::Views::environment(control_).get(Platform::Views::BuiltInEnvironment::colorScheme));
    QPen pen(line, lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF ring(QPointF(surface.mapFrom(&control_, QPoint(0, 0))), QSizeF(control_.size()));
    const double inset = lineWidth / 2;
    const double corner = cornerRadius_ < 0 ? std::min(control_.width(), control_.height()) / 2.0 : cornerRadius_;
    const double radius = std::max(0.0, corner - inset);
    painter.drawRoundedRect(ring.adjusted(inset, inset, -inset, -inset), radius, radius);
    drawn_ = Drawn{QRectF(QPointF(0, 0), QSizeF(control_.size())), line};
}

inline void makeFocusStop(QWidget& control, double cornerRadius, std::function<void()> press) {
    control.setFocusPolicy(Qt::TabFocus);
    if (FocusRing::of(control)) {
        return;
    }
    new FocusRing(control, cornerRadius);
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        control.installEventFilter(new FocusStopDetail::ReturnAsSpace(*button));
    } else {
        control.installEventFilter(new FocusStopDetail::PressKeys(control, std::move(press)));
    }
}

// MARK: - FocusKeeper

inline FocusKeeper::FocusKeeper(QWidget& container) : container_(&container) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused == &container || !container.isAncestorOf(focused)) {
        return;
    }
    hadFocus_ = true;
    identifier_ = focused->objectName();
    for (QWidget* stop : FocusStopDetail::focusStops(container)) {
        if (stop == focused) {
            break;
        }
        rank_ += stop->objectName() == identifier_ ? 1 : 0;
    }
}

inline void FocusKeeper::restoreLater() const {
    if (!hadFocus_ || !container_) {
        return;
    }
    QMetaObject::invokeMethod(
        container_.data(),
        [container = container_, identifier = identifier_, rank = rank_] {
            if (!container) {
                return;
            }
            const std::vector<QWidget*> stops = FocusStopDetail::focusStops(*container);
            QWidget* target = nullptr;
            int seen = 0;
            for (QWidget* stop : stops) {
                if (stop->objectName() == identifier && seen++ == rank) {
                    target = stop;
                    break;
                }
            }
            if (!target || !FocusStopDetail::canTakeFocus(*target)) {
                const auto first =
                    std::ranges::find_if(stops, [](QWidget* stop) { return FocusStopDetail::canTakeFocus(*stop); });
                target = first == stops.end() ? nullptr : *first;
            }
            if (target && !target->hasFocus()) {
                target->setFocus(Qt::TabFocusReason);
            }
        },
        Qt::QueuedConnection);
}

} // namespace RuvoDesignKit
