#pragma once

#include <RuvoDomain/Cards/ConfirmationCard.hpp>

#include <QCheckBox>
#include <QString>

#include <functional>

namespace RuvoComponents {

/// The tristate check box under a card row's checkbox. While not interactive it ignores every input and lets
/// the pointer through to the widget beneath and is no focus stop; it is never disabled, so both modes look alike.
class CardCheckboxButton : public QCheckBox {
public:
    explicit CardCheckboxButton(QWidget* parent = nullptr);

    [[nodiscard]] bool isInteractive() const { return isInteractive_; }
    void setInteractive(bool interactive);

protected:
    /// The shown state follows only what the owner sets, never a click.
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool isInteractive_ = false;
};

/// The checkbox at the head of a confirmation-card row: shows `mark` (ticked, partly or empty) and asks `onToggle`
/// to change it on a click, keeping the old mark until a new one is set. Without `onToggle` it is read-only.
/// Its visible text is empty; `title` is its accessible name.
class CardCheckbox final : public CardCheckboxButton {
public:
    using Mark = RuvoDomain::ConfirmationCard::Mark;

    CardCheckbox(Mark mark, const QString& title, std::function<void()> onToggle, QWidget* parent = nullptr);

    /// Brings the box up to date with a new value of its row.
    void setValue(Mark mark, const QString& title, std::function<void()> onToggle);
    [[nodiscard]] Mark mark() const { return mark_; }

private:
    void clicked();

    Mark mark_;
    std::function<void()> onToggle_;
};

/// The check state that shows `mark`.
[[nodiscard]] Qt::CheckState checkStateOf(RuvoDomain::ConfirmationCard::Mark mark);

} // namespace RuvoComponents
