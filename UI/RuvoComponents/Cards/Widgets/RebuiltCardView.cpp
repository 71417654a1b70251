#include <RuvoComponents/Cards/Widgets/RebuiltCardView.hpp>

#include <RuvoComponents/Cards/Widgets/CardSurfaces.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace RuvoComponents {

RebuiltCardView::RebuiltCardView(const QString& accessibilityIdentifier, QWidget* parent) : QWidget(parent) {
    Platform::Views::setAccessibilityIdentifier(*this, accessibilityIdentifier);
    setElementTraits(*this, {QAccessible::Grouping, {}, false, false});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    isRebuilding_ = true;
    forceDarkScheme(*this);
    isRebuilding_ = false;
}

void RebuiltCardView::startRebuilding(std::function<void()> observe) {
    isStarted_ = true;
    rebuild();
    Platform::Views::observeChanges(*this, std::move(observe), [this] { redraw(); });
}

bool RebuiltCardView::event(QEvent* event) {
    if (isStarted_ && !isRebuilding_ && event->type() == Platform::Views::EnvironmentChange::eventType()) {
        redraw();
    }
    return QWidget::event(event);
}

void RebuiltCardView::redraw() {
    const QString onwardFrom = std::exchange(movesFocusOnFrom_, QString());
    const QWidget* focused = window()->focusWidget();
    const bool movesOn =
        !onwardFrom.isEmpty() && focused && isAncestorOf(focused) && focused->objectName() == onwardFrom;
    // A key that pressed one of the card's controls leaves the focus in the card drawn anew.
    const RuvoDesignKit::FocusKeeper focus(*this);
    rebuild();
    if (movesOn) {
        // Drawn before the press's change (another update came first): the change still hands the focus on.
        focus.moveOnLater([card = QPointer<RebuiltCardView>(this), onwardFrom] {
            if (card) {
                card->movesFocusOnFrom_ = onwardFrom;
            }
        });
    } else {
        focus.restoreLater();
    }
}

} // namespace RuvoComponents
