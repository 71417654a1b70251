#include <RuvoComponents/Cards/Widgets/CardCheckbox.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/DrawnAccessibleWidget.hpp>

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>

namespace RuvoComponents {

namespace {

/// The check box as assistive tools see it: a read-only one offers no action, so a press reports that nothing
/// could be done.
class CardCheckboxAccessible final : public Platform::Views::DrawnAccessibleWidget {
public:
    explicit CardCheckboxAccessible(CardCheckboxButton* button)
        : DrawnAccessibleWidget(button, QAccessible::CheckBox) {}

    [[nodiscard]] QAccessible::State state() const override {
        auto state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box().checkState() == Qt::Checked;
        state.checkStateMixed = box().checkState() == Qt::PartiallyChecked;
        return state;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return box().accessibleName();
        }
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QStringList actionNames() const override {
        return box().isInteractive() ? QStringList{pressAction(), toggleAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (box().isInteractive() && (action == pressAction() || action == toggleAction())) {
            box().click();
        }
    }

private:
    [[nodiscard]] CardCheckboxButton& box() const { return *static_cast<CardCheckboxButton*>(widget()); }
};

QAccessibleInterface* accessibleFactory(const QString&, QObject* object) {
    if (auto* button = dynamic_cast<CardCheckboxButton*>(object)) {
        return new CardCheckboxAccessible(button);
    }
    return nullptr;
}

void installAccessibleFactory() {
    static const bool installed = [] {
        // After the platform's factory, which also serves the transcript's buttons, so that this one is asked first.
        Platform::Views::installAccessibility();
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

Qt::CheckState checkStateOf(RuvoDomain::ConfirmationCard::Mark mark) {
    using Mark = RuvoDomain::ConfirmationCard::Mark;
    switch (mark) {
    case Mark::selected:
        return Qt::Checked;
    case Mark::mixed:
        return Qt::PartiallyChecked;
    case Mark::deselected:
        return Qt::Unchecked;
    }
    return Qt::Unchecked;
}

CardCheckboxButton::CardCheckboxButton(QWidget* parent) : QCheckBox(parent) {
    installAccessibleFactory();
    setTristate(true);
    RuvoDesignKit::makeFocusStop(*this, 4);
    setAttribute(Qt::WA_MacSmallSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setInteractive(false);
}

void CardCheckboxButton::setInteractive(bool interactive) {
    isInteractive_ = interactive;
    // A read-only box is not a target: the click lands on the widget beneath, and the keys pass it by.
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    setFocusPolicy(interactive ? Qt::TabFocus : Qt::NoFocus);
}

void CardCheckboxButton::nextCheckState() {}

void CardCheckboxButton::keyPressEvent(QKeyEvent* event) {
    if (!isInteractive_) {
        event->ignore();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

void CardCheckboxButton::mousePressEvent(QMouseEvent* event) {
    if (!isInteractive_) {
        event->ignore();
        return;
    }
    QCheckBox::mousePressEvent(event);
}

CardCheckbox::CardCheckbox(Mark mark, const QString& title, std::function<void()> onToggle, QWidget* parent)
    : CardCheckboxButton(parent), mark_(mark) {
    Platform::Views::setAccessibilityIdentifier(*this, QStringLiteral("Ruvo.ConfirmationCard.checkbox"));
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { clicked(); });
    setValue(mark, title, std::move(onToggle));
}

void CardCheckbox::setValue(Mark mark, const QString& title, std::function<void()> onToggle) {
    onToggle_ = std::move(onToggle);
    setInteractive(onToggle_ != nullptr);
    mark_ = mark;
    setCheckState(checkStateOf(mark));
    setAccessibleName(title);
}

void CardCheckbox::clicked() {
    // `click()` reaches here while read-only too; only an interactive box asks.
    setCheckState(checkStateOf(mark_));
    if (isInteractive() && onToggle_) {
        // Held by value: the owner may set a new value from inside the call.
        const auto onToggle = onToggle_;
        onToggle();
    }
}

} // namespace RuvoComponents
