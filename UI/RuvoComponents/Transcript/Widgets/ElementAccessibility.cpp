#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/DrawnAccessibleWidget.hpp>

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace RuvoComponents {

namespace {

constexpr const char* roleProperty = "ruvo.elementRole";
constexpr const char* selectedProperty = "ruvo.elementSelected";
constexpr const char* updatesProperty = "ruvo.elementUpdatesFrequently";
constexpr const char* valueProperty = "ruvo.elementValue";
constexpr const char* expandedProperty = "ruvo.elementExpanded";
constexpr const char* leafProperty = "ruvo.elementLeaf";
constexpr const char* hiddenProperty = "ruvo.elementHidden";
constexpr const char* checkedProperty = "ruvo.elementChecked";

/// Holds an element's press action; a child of its widget, so it goes with it.
class ElementPress final : public QObject {
public:
    ElementPress(std::function<void()> press, QObject* parent) : QObject(parent), press_(std::move(press)) {}
    [[nodiscard]] std::function<void()> press() const { return press_; }

private:
    std::function<void()> press_;
};

ElementPress* pressOf(const QWidget& widget) {
    for (QObject* child : widget.children()) {
        if (auto* press = dynamic_cast<ElementPress*>(child)) {
            return press;
        }
    }
    return nullptr;
}

class ElementAccessible final : public Platform::Views::DrawnAccessibleWidget {
public:
    explicit ElementAccessible(QWidget* widget)
        : DrawnAccessibleWidget(widget, static_cast<QAccessible::Role>(widget->property(roleProperty).toInt())) {}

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
        if (const QVariant checked = widget()->property(checkedProperty); checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        if (const QVariant expanded = widget()->property(expandedProperty); expanded.isValid()) {
            state.expandable = true;
            state.expanded = expanded.toBool();
            state.collapsed = !expanded.toBool();
        }
        return state;
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto shown = children();
        return index >= 0 && index < int(shown.size()) ? shown[std::size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto shown = children();
        const auto found = std::ranges::find(shown, child);
        return found == shown.end() ? -1 : int(found - shown.begin());
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressOf(*widget()) || (button() && button()->isEnabled())) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (const auto* holder = pressOf(*widget())) {
                // A copy: the press may delete the widget, this interface and the holder with it.
                const auto press = holder->press();
                if (press) {
                    press();
                }
                return;
            }
            if (button() && button()->isEnabled()) {
                button()->click(); // as a click: the button's own handler runs
                return;
            }
        }
        QAccessibleWidget::doAction(name);
    }

private:
    [[nodiscard]] QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }
    [[nodiscard]] std::vector<QAccessibleInterface*> children() const {
        std::vector<QAccessibleInterface*> shown;
        if (widget()->property(leafProperty).toBool()) {
            return shown;
        }
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
            QAccessibleInterface* child = QAccessibleWidget::child(index);
            if (child && !(child->object() && child->object()->property(hiddenProperty).toBool())) {
                shown.push_back(child);
            }
        }
        return shown;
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
    // Installed on first use, after the platform's factory, and asked before it.
    static const bool installed = [] {
        Platform::Views::installAccessibility();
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

void setElementExpanded(QWidget& widget, std::optional<bool> isExpanded) {
    widget.setProperty(expandedProperty, isExpanded ? QVariant(*isExpanded) : QVariant());
}

void setElementChecked(QWidget& widget, std::optional<bool> isChecked) {
    const QVariant before = widget.property(checkedProperty);
    const QVariant after = isChecked ? QVariant(*isChecked) : QVariant();
    if (before == after) {
        return;
    }
    widget.setProperty(checkedProperty, after);
    QAccessible::State changed;
    changed.checkable = before.isValid() != after.isValid();
    changed.checked = true;
    QAccessibleStateChangeEvent event(&widget, changed);
    QAccessible::updateAccessibility(&event);
}

void setElementLeaf(QWidget& widget) {
    widget.setProperty(leafProperty, true);
}

void setElementPress(QWidget& widget, std::function<void()> press) {
    delete pressOf(widget);
    new ElementPress(std::move(press), &widget); // owned by the widget
}

void hideFromAccessibility(QWidget& widget, bool hidden) {
    widget.setProperty(hiddenProperty, hidden);
}

} // namespace RuvoComponents
