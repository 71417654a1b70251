#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVariant>
#include <QWidget>

namespace Platform::Views {

namespace {

constexpr const char* valueProperty = "ruvo.accessibilityValue";

QAccessible::Role roleOf(const QWidget& widget) {
    if (qobject_cast<const QAbstractButton*>(&widget)) {
        return QAccessible::Button;
    }
    if (qobject_cast<const QLabel*>(&widget)) {
        return QAccessible::StaticText;
    }
    if (qobject_cast<const QLineEdit*>(&widget)) {
        return QAccessible::EditableText;
    }
    if (qobject_cast<const QProgressBar*>(&widget)) {
        return QAccessible::ProgressBar;
    }
    return widget.isWindow() ? QAccessible::Window : QAccessible::Client;
}

/// The interface of a widget that carries a value text; name and description come from the widget as usual.
class ValueAccessible final : public QAccessibleWidget {
public:
    explicit ValueAccessible(QWidget* widget) : QAccessibleWidget(widget, roleOf(*widget)) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return accessibilityValue(*widget());
        }
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            if (auto* label = qobject_cast<const QLabel*>(widget())) {
                return label->text();
            }
            if (auto* button = qobject_cast<const QAbstractButton*>(widget())) {
                return button->text();
            }
        }
        return text;
    }
};

QAccessibleInterface* valueFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->property(valueProperty).isValid()) {
        return nullptr;
    }
    return new ValueAccessible(widget); // the accessibility cache owns it
}

void installValueFactory() {
    // Installed once, after the toolkit's own factories, so it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(valueFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

void setAccessibilityIdentifier(QWidget& widget, const QString& identifier) {
    widget.setObjectName(identifier);
}

void setAccessibilityValue(QWidget& widget, const QString& value) {
    installValueFactory();
    const bool hadValue = widget.property(valueProperty).isValid();
    widget.setProperty(valueProperty, value);
    if (!hadValue) {
        // An interface made before the widget had a value is the toolkit's; drop it so the next query asks ours.
        if (auto* existing = QAccessible::queryAccessibleInterface(&widget);
            existing && !dynamic_cast<ValueAccessible*>(existing)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
        }
    }
    QAccessibleValueChangeEvent event(&widget, value);
    QAccessible::updateAccessibility(&event);
}

QString accessibilityValue(const QWidget& widget) {
    return widget.property(valueProperty).toString();
}

void announceAdded(QWidget& widget) {
    // Queued behind the layout's own show of the widget; a widget gone or not shown by then is never read.
    QMetaObject::invokeMethod(
        &widget,
        [target = &widget] {
            if (target->isVisible()) {
                QAccessibleEvent event(target, QAccessible::ObjectCreated);
                QAccessible::updateAccessibility(&event);
            }
        },
        Qt::QueuedConnection);
}

void announceRemoved(QWidget& widget) {
    if (widget.isVisible()) {
        QAccessibleEvent event(&widget, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace Platform::Views
