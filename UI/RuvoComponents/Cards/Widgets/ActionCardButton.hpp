#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QRectF;

namespace RuvoComponents {

/// What a card's drawn button looks like: a one-line label over a fill under a rounded corner, with an optional
/// border inside the edge. The whole button is drawn at `opacity`: 0.3 disabled, 0.85 pressed, else 1.
struct CardButtonLook {
    QFont font;
    QColor labelColor;
    QColor fillColor;
    std::optional<QColor> borderColor;
    double cornerRadius = 0;
    int height = 0;
    int horizontalPadding = 0;

    static constexpr double disabledOpacity = 0.3;
    static constexpr double pressedOpacity = 0.85;
    /// A disabled button ignores presses, so it stays at the disabled value.
    [[nodiscard]] static double opacity(bool isEnabled, bool isPressed);

    /// Draws the button into `rect`: the fill and the 1-point border clipped to the rounded rectangle, the title
    /// centred on one line between the paddings (cut at the end where it does not fit).
    void paint(QPainter& painter, const QRectF& rect, const QString& title, bool isEnabled, bool isPressed) const;
};

/// The look of the full-width action buttons at the foot of a card: a dark label on a nearly opaque light fill
/// (primary) or a light label on a faint one (secondary), both under the same light border. No hover and no
/// animation: the pressed and disabled looks change at once.
class ActionCardButtonStyle {
public:
    static constexpr int height = 40;
    static constexpr int horizontalPadding = 16;
    static constexpr double cornerRadius = 12;
    static constexpr double borderWidth = 1;
    static constexpr double disabledOpacity = CardButtonLook::disabledOpacity;
    static constexpr double pressedOpacity = CardButtonLook::pressedOpacity;

    explicit ActionCardButtonStyle(bool isPrimary) : isPrimary_(isPrimary) {}

    [[nodiscard]] bool isPrimary() const { return isPrimary_; }
    /// The 14-point semibold system font.
    [[nodiscard]] static QFont font();
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] static QColor borderColor();
    [[nodiscard]] static double opacity(bool isEnabled, bool isPressed) {
        return CardButtonLook::opacity(isEnabled, isPressed);
    }
    [[nodiscard]] CardButtonLook look() const;

    void paint(QPainter& painter, const QRectF& rect, const QString& title, bool isEnabled, bool isPressed) const {
        look().paint(painter, rect, title, isEnabled, isPressed);
    }

private:
    bool isPrimary_;
};

/// A push button drawn in a `CardButtonLook` at the look's height, a stop of the keyboard's focus chain. Enabled
/// only when it and its environment are; a disabled one takes no press, by pointer or key.
class CardButton : public QPushButton {
public:
    CardButton(const QString& title, CardButtonLook look, std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] const CardButtonLook& look() const { return look_; }
    /// Enabled here, by its ancestors and in the environment.
    [[nodiscard]] bool isEnabledInEnvironment() const;
    /// The opacity the button draws at now.
    [[nodiscard]] double currentOpacity() const;

    /// The label's width and the paddings.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    [[nodiscard]] bool hitButton(const QPoint& position) const override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CardButtonLook look_;
};

/// A button drawn in an `ActionCardButtonStyle`: exactly 40 high and as wide as its container offers, whatever the
/// title's length; the whole rectangle takes clicks.
class ActionCardButton final : public CardButton {
public:
    ActionCardButton(const QString& title, ActionCardButtonStyle style, std::function<void()> action = {},
                     QWidget* parent = nullptr);

    [[nodiscard]] const ActionCardButtonStyle& buttonStyle() const { return style_; }
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    ActionCardButtonStyle style_;
};

} // namespace RuvoComponents
