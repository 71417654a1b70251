#pragma once

#include <QAbstractButton>
#include <QIcon>

#include <functional>

namespace RuvoModule {

/// A 32 × 32 icon button without chrome: the icon tinted white (at 0.3 while disabled) over a rounded square that
/// lights up at white 0.1 while the pointer is over an enabled button.
class RuvoHeaderIconButton final : public QAbstractButton {
public:
    static constexpr int side = 32;
    static constexpr double cornerSize = 8;
    static constexpr double hoverOpacity = 0.1;
    static constexpr double disabledOpacity = 0.3;

    RuvoHeaderIconButton(QIcon image, const QString& accessibilityLabel, const QString& accessibilityID, bool isEnabled,
                         std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] bool isHovering() const { return isHovering_; }
    /// What is drawn now: the icon's opacity and the fill's.
    [[nodiscard]] double iconOpacity() const { return isEnabled() ? 1.0 : disabledOpacity; }
    [[nodiscard]] double highlightOpacity() const { return isHovering_ && isEnabled() ? hoverOpacity : 0.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;

private:
    QIcon image_;
    bool isHovering_ = false;
};

} // namespace RuvoModule
