#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QString>

#include <functional>

class QPainter;
class QRectF;

namespace RuvoComponents {

/// The look of the full-width action buttons at the foot of a card: a dark label on a nearly opaque light fill
/// (primary) or a light label on a faint one (secondary), both under the same light border. No hover and no
/// animation: the pressed and disabled looks change at once.
class ActionCardButtonStyle {
public:
    static constexpr int height = 40;
    static constexpr int horizontalPadding = 16;
    static constexpr double cornerRadius = 12;
    static constexpr double borderWidth = 1;
    static constexpr double disabledOpacity = 0.3;
    static constexpr double pressedOpacity = 0.85;

    explicit ActionCardButtonStyle(bool isPrimary) : isPrimary_(isPrimary) {}

    [[nodiscard]] bool isPrimary() const { return isPrimary_; }
    /// The 14-point semibold system font.
    [[nodiscard]] static QFont font();
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] static QColor borderColor();
    /// Of the whole button: a disabled one ignores presses, so it stays at the disabled value.
    [[nodiscard]] static double opacity(bool isEnabled, bool isPressed);

    /// Draws the button into `rect`: the fill and the border clipped to the rounded rectangle, the title centred
    /// on one line between the paddings, all at `opacity(isEnabled, isPressed)`.
    void paint(QPainter& painter, const QRectF& rect, const QString& title, bool isEnabled, bool isPressed) const;

private:
    bool isPrimary_;
};

/// A push button drawn in an `ActionCardButtonStyle`: exactly 40 high and as wide as its container offers,
/// whatever the title's length; the whole rectangle takes clicks. Enabled only when it and its environment are.
class ActionCardButton final : public QPushButton {
public:
    ActionCardButton(const QString& title, ActionCardButtonStyle style, std::function<void()> action = {},
                     QWidget* parent = nullptr);

    [[nodiscard]] const ActionCardButtonStyle& buttonStyle() const { return style_; }
    /// Enabled here, by its ancestors and in the environment.
    [[nodiscard]] bool isEnabledInEnvironment() const;
    /// The opacity the button draws at now.
    [[nodiscard]] double currentOpacity() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    [[nodiscard]] bool hitButton(const QPoint& position) const override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ActionCardButtonStyle style_;
};

} // namespace RuvoComponents
