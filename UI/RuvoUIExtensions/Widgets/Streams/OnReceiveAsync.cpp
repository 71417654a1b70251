#include <RuvoUIExtensions/Widgets/Streams/OnReceiveAsync.hpp>

#include <QEvent>
#include <QWidget>

namespace RuvoUIExtensions {

AppearanceHook::AppearanceHook(QWidget& widget, std::unique_ptr<AsyncSequenceConsuming> consumer)
    : QObject(&widget), widget_(widget), consumer_(std::move(consumer)) {
    widget_.installEventFilter(this);
    if (widget_.isVisible()) {
        consumer_->appeared();
    }
}

AppearanceHook::~AppearanceHook() {
    consumer_->disappeared();
}

bool AppearanceHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_) {
        if (event->type() == QEvent::Show) {
            consumer_->appeared();
        } else if (event->type() == QEvent::Hide) {
            consumer_->disappeared();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace RuvoUIExtensions
