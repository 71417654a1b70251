#include <RuvoUIExtensions/Widgets/InputTracking/TrackAsInput.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace RuvoUIExtensions {

InputTrackingHook::InputTrackingHook(QWidget& widget, std::shared_ptr<InputTracking> tracking)
    : QObject(&widget), widget_(widget), tracking_(std::move(tracking)) {
    widget_.installEventFilter(this);
    if (widget_.isVisible()) {
        tracking_->appeared();
    }
}

std::shared_ptr<InputFocusTrackable> InputTrackingHook::currentTracker(const QWidget& widget) {
    return Platform::Views::environment(widget).get(inputFocusTracker);
}

bool InputTrackingHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_) {
        switch (event->type()) {
        case QEvent::Show:
            tracking_->appeared();
            break;
        case QEvent::Hide:
            tracking_->disappeared();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // The filter sees the event before the widget does; the flag is read once it has been handled.
            QMetaObject::invokeMethod(
                this, [tracking = tracking_] { tracking->focusEventHandled(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace RuvoUIExtensions
