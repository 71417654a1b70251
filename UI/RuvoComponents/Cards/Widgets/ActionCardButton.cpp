/*
 * Draws and runs a push button whose appearance is a plain value. ActionCardButtonStyle builds a
 * CardButtonLook, CardButton keeps it, and paintEvent() hands it the title and current state to
 * paint. Whether the button is enabled combines the widget's own flag with the view environment,
 * and painting, mouse hits and keys all ask the same method, so they agree. ActionCardButton adds
 * only the sizing that lets it fill its container.
 */
#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>

#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RuvoComponents {

// Disabled wins over pressed, so a button disabled while held down looks disabled.
double CardButtonLook::opacity(bool isEnabled, bool isPressed) {
    if (!isEnabled) {
        return disabledOpacity;
    }
    return isPressed ? pressedOpacity : 1.0;
}

void CardButtonLook::paint(QPainter& painter, const QRectF& rect, const QString& title, bool isEnabled,
                           bool isPressed) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the painter's opacity, so a caller's fade is kept: 0.5 on the painter and a
    // factor of 0.5 give 0.25.
    painter.setOpacity(painter.opacity() * opacity(isEnabled, isPressed));

    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillPath(shape, fillColor);

    const QRectF textRect = rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    painter.setFont(font);
    painter.setPen(labelColor);
    // Cut to the width between the paddings: a 100-point rectangle with a padding of 12 leaves 76
    // points for the title.
    const QString shown = QFontMetricsF(font).elidedText(title, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);

    if (borderColor) {
        // A 1-point line inside the edge: its centre is inset by half its width.
        const double inset = 0.5;
        QPen pen(*borderColor, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The radius shrinks with the inset, so the line's corners stay concentric with those of
        // the fill.
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                                cornerRadius - inset);
    }
    painter.restore();
}

QFont ActionCardButtonStyle::font() {
    return cardSystemFont(14, QFont::DemiBold);
}

QColor ActionCardButtonStyle::labelColor() const {
    return isPrimary_ ? QColor(Qt::black) : QColor(Qt::white);
}

QColor ActionCardButtonStyle::fillColor() const {
    return QColor::fromRgbF(1, 1, 1, isPrimary_ ? 0.9F : 0.15F);
}

QColor ActionCardButtonStyle::borderColor() {
    return QColor::fromRgbF(1, 1, 1, 0.4F);
}

// The values are positional and must follow the order of the fields in CardButtonLook.
CardButtonLook ActionCardButtonStyle::look() const {
    return {font(), labelColor(), fillColor(), borderColor(), cornerRadius, height, horizontalPadding};
}

CardButton::CardButton(const QString& title, CardButtonLook look, std::function<void()> action, QWidget* parent)
    : QPushButton(title, parent), look_(std::move(look)) {
    // The body reads `look_`, because the parameter `look` has been moved from.
    setFont(look_.font);
    RuvoDesignKit::makeFocusStop(*this, look_.cornerRadius);
    setFixedHeight(look_.height);
    // An empty action is not connected, since calling an empty `std::function` throws.
    if (action) {
        QObject::connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }
    // The opacity follows isDown(), so both ends of a press need a repaint.
    QObject::connect(this, &QAbstractButton::pressed, this, [this] { update(); });
    QObject::connect(this, &QAbstractButton::released, this, [this] { update(); });
}

// An environment that disables the button does not change Qt's own flag, so isEnabled() alone
// would still let it be pressed.
bool CardButton::isEnabledInEnvironment() const {
    return isEnabled() && Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::isEnabled);
}

double CardButton::currentOpacity() const {
    return CardButtonLook::opacity(isEnabledInEnvironment(), isDown());
}

QSize CardButton::sizeHint() const {
    const double textWidth = QFontMetricsF(look_.font).horizontalAdvance(text());
    // Rounded up so that the title fits uncut at this size: a text 80.2 wide with a padding of 12
    // gives 81 + 24 = 105.
    return {static_cast<int>(std::ceil(textWidth)) + 2 * look_.horizontalPadding, look_.height};
}

bool CardButton::hitButton(const QPoint& position) const {
    // The whole rectangle, corners included; nothing while the environment disables the button.
    return isEnabledInEnvironment() && rect().contains(position);
}

void CardButton::keyPressEvent(QKeyEvent* event) {
    // The keys press what the pointer may press, nothing more.
    if (!isEnabledInEnvironment()) {
        // Ignoring the event lets it travel on to the parent widget.
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool CardButton::event(QEvent* event) {
    // The environment is read while painting, so a change shows only after a repaint; the event
    // still goes on to the base class.
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        update();
    }
    return QPushButton::event(event);
}

// The base class is not called, so the platform style draws nothing of its own.
void CardButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    look_.paint(painter, QRectF(rect()), text(), isEnabledInEnvironment(), isDown());
}

ActionCardButton::ActionCardButton(const QString& title, ActionCardButtonStyle style, std::function<void()> action,
                                   QWidget* parent)
    : CardButton(title, style.look(), std::move(action), parent), style_(style) {
    // Takes whatever width the layout offers, while the height stays fixed.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ActionCardButton::minimumSizeHint() const {
    // A long title is cut, never widening the container.
    return {2 * ActionCardButtonStyle::horizontalPadding, ActionCardButtonStyle::height};
}

} // namespace RuvoComponents
