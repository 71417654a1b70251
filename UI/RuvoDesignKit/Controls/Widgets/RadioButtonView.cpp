#include <RuvoDesignKit/Controls/Widgets/RadioButtonView.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QPainter>
#include <QRadialGradient>

namespace RuvoDesignKit {

RadioButtonView::RadioButtonView(bool isSelected, QWidget* parent) : QWidget(parent), isSelected_(isSelected) {
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QSize RadioButtonView::sizeHint() const {
    return {int(RadioButtonLook::side), int(RadioButtonLook::side)};
}

RadioButtonLook RadioButtonView::look() const {
    return RadioButtonLook::make(
        isSelected_, Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme));
}

bool RadioButtonView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        update();
    }
    return QWidget::event(event);
}

void RadioButtonView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto current = look();
    const QRectF bounds(0, 0, RadioButtonLook::side, RadioButtonLook::side);
    const QPointF centre = bounds.center();
    const double radius = RadioButtonLook::side / 2;

    QColor ring = toQColor(current.ringColor, *this);
    ring.setAlphaF(ring.alphaF() * current.ringOpacity);
    painter.setBrush(ring);
    painter.drawEllipse(bounds);
    // The inner shadow: white fading in from the edge over the shadow's radius.
    QRadialGradient shadow(centre, radius);
    shadow.setColorAt(0, QColor(255, 255, 255, 0));
    shadow.setColorAt(1 - RadioButtonLook::innerShadowRadius / radius, QColor(255, 255, 255, 0));
    shadow.setColorAt(1, QColor::fromRgbF(1, 1, 1, float(RadioButtonLook::innerShadowOpacity)));
    painter.setBrush(shadow);
    painter.drawEllipse(bounds);

    if (current.showsDot) {
        painter.setBrush(toQColor(RadioButtonLook::tint(), *this));
        painter.drawEllipse(bounds);
        painter.setBrush(toQColor(RadioButtonLook::dot(), *this));
        const double dot = RadioButtonLook::dotSide / 2;
        painter.drawEllipse(centre, dot, dot);
    }
}

} // namespace RuvoDesignKit
