#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace RuvoDesignKit {

namespace {

/// A key press or release of Return or Enter (or of Space too, with `orSpace`) with no modifier but the keypad's.
const QKeyEvent* pressKey(const QEvent& event, bool orSpace) {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) {
        return nullptr;
    }
    const auto* key = static_cast<const QKeyEvent*>(&event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool pressing =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || (orSpace && key->key() == Qt::Key_Space);
    return plain && pressing ? key : nullptr;
}

/// Takes Space and Return to a control that is no button: both press it.
class PressKeys final : public QObject {
public:
    PressKeys(QWidget& control, std::function<void()> press) : QObject(&control), press_(std::move(press)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QKeyEvent* key = pressKey(*event, true);
        if (key == nullptr) {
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
    std::function<void()> press_;
};

/// Gives a button's Return and Enter to its own Space handling, so that both keys press it alike (and a button
/// that refuses Space refuses them too).
class ReturnAsSpace final : public QObject {
public:
    explicit ReturnAsSpace(QAbstractButton& button) : QObject(&button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QKeyEvent* key = pressKey(*event, false);
        if (key == nullptr) {
            return false;
        }
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
        QApplication::sendEvent(watched, &space);
        return true;
    }
};

/// The focus stops below `container`, in the order they were made.
std::vector<QWidget*> focusStops(const QWidget& container) {
    std::vector<QWidget*> stops;
    for (QWidget* widget : container.findChildren<QWidget*>()) {
        if (FocusRing::of(*widget) && (widget->focusPolicy() & Qt::TabFocus) != 0) {
            stops.push_back(widget);
        }
    }
    return stops;
}

/// What covers the top of `area`'s view: the most that a widget holding it names in its covered-top property,
/// less how far below that widget's top the view lies.
int coveredTop(const QScrollArea& area) {
    int covered = 0;
    for (const QWidget* holder = &area; holder; holder = holder->parentWidget()) {
        const QVariant named = holder->property(FocusRing::coveredTopProperty);
        if (named.isValid()) {
            covered = std::max(covered, named.toInt() - area.viewport()->mapTo(holder, QPoint(0, 0)).y());
        }
    }
    return covered;
}

bool canTakeFocus(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

void FocusRing::clearCoveredTop(QScrollArea& area) const {
    const int covered = coveredTop(area);
    if (covered <= 0) {
        return;
    }
    const int top = ringed_.mapTo(area.viewport(), QPoint(0, 0)).y();
    const int wanted = covered + 8;
    if (top < wanted) {
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->value() - (wanted - top));
    }
}

FocusRing::FocusRing(QWidget& control, double cornerRadius) : FocusRing(control, cornerRadius, control) {}

FocusRing::FocusRing(QWidget& control, double cornerRadius, QWidget& frame)
    : QObject(&control), control_(control), ringed_(frame), cornerRadius_(cornerRadius) {
    control.installEventFilter(this);
    if (&frame != &control) {
        frame.installEventFilter(this);
    }
}

QColor FocusRing::color(Platform::Views::ColorScheme scheme) {
    return scheme == Platform::Views::ColorScheme::dark ? QColor(0xb0, 0xd8, 0xff) : QColor(0x00, 0x30, 0x80);
}

QColor FocusRing::edgeColor(Platform::Views::ColorScheme scheme) {
    return scheme == Platform::Views::ColorScheme::dark ? QColor(Qt::black) : QColor(Qt::white);
}

FocusRing* FocusRing::of(const QWidget& control) {
    for (QObject* child : control.children()) {
        if (auto* ring = dynamic_cast<FocusRing*>(child)) {
            return ring;
        }
    }
    return nullptr;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &control_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn) {
            // The children as they are now draw the ring over themselves too.
            for (QWidget* child : ringed_.findChildren<QWidget*>()) {
                child->installEventFilter(this);
            }
            // Reached by a key, the ringed widget comes into view in every scrolled area that holds it, inner first,
            // clear of the fades an area may draw along its edges (the transcript's are 25 points).
            for (QWidget* holder = ringed_.parentWidget(); holder; holder = holder->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(holder);
                    area && area->widget() && area->widget()->isAncestorOf(&ringed_)) {
                    area->ensureWidgetVisible(&ringed_, 0, 32);
                    clearCoveredTop(*area);
                }
            }
        }
        if (&ringed_ == &control_) {
            control_.update();
        } else {
            // Later: the frame may be going, and deleting the control that had the focus on the way.
            QMetaObject::invokeMethod(
                qApp,
                [frame = QPointer<QWidget>(&ringed_)] {
                    if (frame) {
                        frame->update();
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    auto* surface = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Paint || isPainting_ || !surface ||
        (surface != &ringed_ && !ringed_.isAncestorOf(surface))) {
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

void FocusRing::paint(QWidget& surface) {
    if (!control_.hasFocus()) {
        if (&surface == &ringed_) {
            drawn_.reset();
        }
        return;
    }
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto scheme = Platform::Views::environment(control_).get(Platform::Views::BuiltInEnvironment::colorScheme);
    const QColor line = color(scheme);
    painter.setBrush(Qt::NoBrush);
    const QRectF bounds(QPointF(surface.mapFrom(&ringed_, QPoint(0, 0))), QSizeF(ringed_.size()));
    const double corner = cornerRadius_ < 0 ? std::min(ringed_.width(), ringed_.height()) / 2.0 : cornerRadius_;
    // The line, then its edge just inside it: whatever lies under the ring, one of the two stands out from it, and
    // on a filled control the edge parts the line from the fill.
    const auto stroke = [&](const QColor& colour, double inset, double width) {
        QPen pen(colour, width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const double radius = std::max(0.0, corner - inset);
        painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
    };
    stroke(line, lineWidth / 2, lineWidth);
    stroke(edgeColor(scheme), lineWidth + edgeWidth / 2, edgeWidth);
    drawn_ = Drawn{QRectF(QPointF(0, 0), QSizeF(ringed_.size())), line};
}

void ringFocusOf(QWidget& field, QWidget& frame, double cornerRadius) {
    if (!FocusRing::of(field)) {
        new FocusRing(field, cornerRadius, frame);
    }
}

void makeFocusStop(QWidget& control, double cornerRadius, std::function<void()> press) {
    control.setFocusPolicy(Qt::TabFocus);
    if (FocusRing::of(control)) {
        return;
    }
    new FocusRing(control, cornerRadius);
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        control.installEventFilter(new ReturnAsSpace(*button));
    } else {
        control.installEventFilter(new PressKeys(control, std::move(press)));
    }
}

bool holdsWindowFocus(const QWidget& widget) {
    // The application's focus widget is none while another window is active; the window keeps its own.
    const QWidget* focused = widget.window()->focusWidget();
    return focused && (focused == &widget || widget.isAncestorOf(focused));
}

void handFocusTo(QWidget& widget) {
    QWidget* target = &widget;
    if ((widget.focusPolicy() & Qt::TabFocus) == 0) {
        for (QWidget* inside : widget.findChildren<QWidget*>()) {
            if ((inside->focusPolicy() & Qt::TabFocus) != 0 && inside->isEnabled() && inside->isVisibleTo(&widget)) {
                target = inside;
                break;
            }
        }
    }
    target->setFocus(Qt::TabFocusReason);
}

FocusKeeper::FocusKeeper(QWidget& container) : container_(&container) {
    QWidget* focused = container.window()->focusWidget();
    if (!focused || focused == &container || !container.isAncestorOf(focused)) {
        return;
    }
    hadFocus_ = true;
    identifier_ = focused->objectName();
    for (QWidget* stop : focusStops(container)) {
        if (stop == focused) {
            break;
        }
        rank_ += stop->objectName() == identifier_ ? 1 : 0;
    }
}

void FocusKeeper::restoreLater(QWidget* into) const {
    restore(into, false, {});
}

void FocusKeeper::moveOnLater(std::function<void()> nothingFollows) const {
    restore(nullptr, true, std::move(nothingFollows));
}

void FocusKeeper::restore(QWidget* into, bool movesOn, std::function<void()> nothingFollows) const {
    if (!hadFocus_ || !container_) {
        return;
    }
    QMetaObject::invokeMethod(
        container_.data(),
        [container = container_, opened = QPointer<QWidget>(into), identifier = identifier_, rank = rank_, movesOn,
         nothingFollows = std::move(nothingFollows)] {
            if (!container) {
                return;
            }
            if (opened && container->isAncestorOf(opened)) {
                const std::vector<QWidget*> inside = focusStops(*opened);
                const auto first = std::ranges::find_if(inside, [](QWidget* stop) { return canTakeFocus(*stop); });
                if (first != inside.end()) {
                    (*first)->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
            const std::vector<QWidget*> stops = focusStops(*container);
            QWidget* target = nullptr;
            int seen = 0;
            for (QWidget* stop : stops) {
                if (stop->objectName() == identifier && seen++ == rank) {
                    target = stop;
                    break;
                }
            }
            bool followed = true;
            if (target && movesOn) {
                const auto after = std::ranges::find(stops, target) + 1;
                const auto next = std::find_if(after, stops.end(), [](QWidget* stop) { return canTakeFocus(*stop); });
                followed = next != stops.end();
                target = followed ? *next : target;
            }
            if ((!target || !canTakeFocus(*target)) && FocusRing::of(*container) && canTakeFocus(*container)) {
                // A container that is a stop itself stands for the controls it no longer offers.
                target = container.data();
            }
            if (!target || !canTakeFocus(*target)) {
                const auto first = std::ranges::find_if(stops, [](QWidget* stop) { return canTakeFocus(*stop); });
                target = first == stops.end() ? nullptr : *first;
            }
            if (target && target->window()->focusWidget() != target) {
                target->setFocus(Qt::TabFocusReason);
            }
            if (!followed && nothingFollows) {
                nothingFollows();
            }
        },
        Qt::QueuedConnection);
}

} // namespace RuvoDesignKit
