#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>

#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RuvoComponents {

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

double ActionCardButtonStyle::opacity(bool isEnabled, bool isPressed) {
    if (!isEnabled) {
        return disabledOpacity;
    }
    return isPressed ? pressedOpacity : 1.0;
}

void ActionCardButtonStyle::paint(QPainter& painter, const QRectF& rect, const QString& title, bool isEnabled,
                                  bool isPressed) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * opacity(isEnabled, isPressed));

    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillPath(shape, fillColor());

    const QRectF textRect = rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    const QFont labelFont = font();
    painter.setFont(labelFont);
    painter.setPen(labelColor());
    const QString shown = QFontMetricsF(labelFont).elidedText(title, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);

    // Stroked inside the edge: the line's centre is inset by half its width.
    const double inset = borderWidth / 2;
    const QRectF borderRect = rect.adjusted(inset, inset, -inset, -inset);
    QPen pen(borderColor(), borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(borderRect, cornerRadius - inset, cornerRadius - inset);
    painter.restore();
}

ActionCardButton::ActionCardButton(const QString& title, ActionCardButtonStyle style, std::function<void()> action,
                                   QWidget* parent)
    : QPushButton(title, parent), style_(style) {
    setFont(ActionCardButtonStyle::font());
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(ActionCardButtonStyle::height);
    if (action) {
        QObject::connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }
    QObject::connect(this, &QAbstractButton::pressed, this, [this] { update(); });
    QObject::connect(this, &QAbstractButton::released, this, [this] { update(); });
}

bool ActionCardButton::isEnabledInEnvironment() const {
    return isEnabled() && Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::isEnabled);
}

double ActionCardButton::currentOpacity() const {
    return ActionCardButtonStyle::opacity(isEnabledInEnvironment(), isDown());
}

QSize ActionCardButton::sizeHint() const {
    const double textWidth = QFontMetricsF(ActionCardButtonStyle::font()).horizontalAdvance(text());
    return {static_cast<int>(std::ceil(textWidth)) + 2 * ActionCardButtonStyle::horizontalPadding,
            ActionCardButtonStyle::height};
}

QSize ActionCardButton::minimumSizeHint() const {
    // A long title is cut, never widening the container.
    return {2 * ActionCardButtonStyle::horizontalPadding, ActionCardButtonStyle::height};
}

bool ActionCardButton::hitButton(const QPoint& position) const {
    // The whole rectangle, corners included; nothing while the environment disables the button.
    return isEnabledInEnvironment() && rect().contains(position);
}

bool ActionCardButton::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        update();
    }
    return QPushButton::event(event);
}

void ActionCardButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style_.paint(painter, QRectF(rect()), text(), isEnabledInEnvironment(), isDown());
}

} // namespace RuvoComponents
