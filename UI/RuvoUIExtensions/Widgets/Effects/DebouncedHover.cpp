#include <RuvoUIExtensions/Widgets/Effects/DebouncedHover.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace RuvoUIExtensions {

DebouncedHover::DebouncedHover(QWidget& widget, DebouncedHoverModifier modifier)
    : QObject(&widget), modifier_(std::move(modifier)) {
    widget.installEventFilter(this);
}

bool DebouncedHover::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const bool hovering = event->type() == QEvent::Enter;
        // Only changes count: a repeated enter is not a new hover.
        if (hovering != hovering_) {
            hovering_ = hovering;
            modifier_.hoverChanged(hovering);
        }
    }
    return false;
}

DebouncedHover& onDebouncedHover(QWidget& widget, Platform::Concurrency::Duration delay,
                                 DebouncedHoverModifier::Action action,
                                 std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    if (!clock) {
        clock = Platform::Concurrency::ContinuousClock::shared();
    }
    // The pending delivery outlives the widget; it holds the widget weakly.
    auto guarded = [target = QPointer<QWidget>(&widget), action = std::move(action)](bool hovering) {
        if (target) {
            action(hovering);
        }
    };
    return *new DebouncedHover(widget, DebouncedHoverModifier(delay, std::move(guarded), std::move(clock)));
}

} // namespace RuvoUIExtensions
