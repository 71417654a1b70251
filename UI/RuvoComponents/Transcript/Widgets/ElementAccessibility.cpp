#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace RuvoComponents {

namespace {

constexpr const char* roleProperty = "ruvo.elementRole";
constexpr const char* selectedProperty = "ruvo.elementSelected";
constexpr const char* updatesProperty = "ruvo.elementUpdatesFrequently";
constexpr const char* valueProperty = "ruvo.elementValue";

class ElementAccessible final : public QAccessibleWidget {
public:
    explicit ElementAccessible(QWidget* widget)
        : QAccessibleWidget(widget, static_cast<QAccessible::Role>(widget->property(roleProperty).toInt())) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return elementTraits(*widget()).value;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const ElementTraits traits = elementTraits(*widget());
        state.selected = traits.isSelected;
        state.animated = traits.updatesFrequently;
        return state;
    }
};

QAccessibleInterface* elementFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->property(roleProperty).isValid()) {
        return nullptr;
    }
    return new ElementAccessible(widget); // the accessibility cache owns it
}

} // namespace

void setElementTraits(QWidget& widget, ElementTraits traits) {
    // Installed on first use, after the platform's value factory, and asked before it.
    static const bool installed = [] {
        QAccessible::installFactory(elementFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(roleProperty, static_cast<int>(traits.role));
    widget.setProperty(selectedProperty, traits.isSelected);
    widget.setProperty(updatesProperty, traits.updatesFrequently);
    widget.setProperty(valueProperty, traits.value);
}

ElementTraits elementTraits(const QWidget& widget) {
    const QVariant role = widget.property(roleProperty);
    return {role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : QAccessible::Client,
            widget.property(valueProperty).toString(), widget.property(selectedProperty).toBool(),
            widget.property(updatesProperty).toBool()};
}

} // namespace RuvoComponents
