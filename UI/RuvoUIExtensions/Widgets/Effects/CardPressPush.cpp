#include <RuvoUIExtensions/Widgets/Effects/CardPressPush.hpp>

#include <RuvoUIExtensions/Widgets/Layout/SizeReader.hpp>
#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace RuvoUIExtensions {

CardPressPush::CardPressPush(QWidget& widget) : QObject(&widget), widget_(widget) {
    auto& effect = TransformEffect::on(widget);
    effect.setAnchor({0.5, 0.5});
    modifier_.onChange([this] {
        auto& effect = TransformEffect::on(widget_);
        // Inside the change's transaction: the press eases in, the release springs back.
        effect.driver().setValue(effect, "scale", modifier_.scale());
    });
    readSize(widget, [modifier = modifier_](Platform::Views::Size size) mutable { modifier.setSize(size); });
    QCoreApplication::instance()->installEventFilter(this);
}

CardPressPush::~CardPressPush() {
    modifier_.onChange({});
}

bool CardPressPush::isInside(const QObject* watched) const {
    if (!watched->isWidgetType()) {
        return false;
    }
    const auto* target = static_cast<const QWidget*>(watched);
    return target == &widget_ || widget_.isAncestorOf(target);
}

bool CardPressPush::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isInside(watched)) {
            dragging_ = true;
            modifier_.dragChanged();
        }
        break;
    case QEvent::MouseMove:
        if (dragging_ && isInside(watched)) {
            modifier_.dragChanged();
        }
        break;
    case QEvent::MouseButtonRelease:
        // The grabbing widget gets the release wherever the pointer is.
        if (dragging_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            dragging_ = false;
            modifier_.dragEnded();
        }
        break;
    default:
        break;
    }
    return false;
}

CardPressPush& cardPressPush(QWidget& widget) {
    return *new CardPressPush(widget); // the widget owns it
}

} // namespace RuvoUIExtensions
