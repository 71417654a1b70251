/*
 * Paints the translucent veil and border that make up a card's surface, and pins widgets to the
 * dark scheme. CardGradientSurface combines the two paint functions, which also work alone with a
 * caller's painter.
 */
#include <RuvoComponents/Cards/Widgets/CardSurfaces.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace RuvoComponents {

namespace {

constexpr double surfaceRadius = 16;

} // namespace

void paintCardGradient(QPainter& painter, const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.12F));
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.07F));
    painter.fillRect(rect, gradient);
}

void paintInnerBorder(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& color,
                      double lineWidth) {
    // A pen is centred on its path, so the path moves in by half the line: width 1 and corner 16
    // give an inset of 0.5 and a corner of 15.5.
    const double inset = lineWidth / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
    painter.restore();
}

void forceDarkScheme(QWidget& widget) {
    using Platform::Views::BuiltInEnvironment;
    // Only a dark value set on the widget itself ends the call early; an inherited one could
    // change with its ancestor.
    if (Platform::Views::ownEnvironment(widget).contains(BuiltInEnvironment::colorScheme) &&
        Platform::Views::environment(widget).get(BuiltInEnvironment::colorScheme) ==
            Platform::Views::ColorScheme::dark) {
        return;
    }
    Platform::Views::setEnvironmentValue(widget, BuiltInEnvironment::colorScheme, Platform::Views::ColorScheme::dark);
}

CardGradientSurface::CardGradientSurface(double borderOpacity, QWidget* parent)
    : QWidget(parent), borderOpacity_(borderOpacity) {}

void CardGradientSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame, surfaceRadius, surfaceRadius);
    painter.setClipPath(shape);
    paintCardGradient(painter, frame);
    // The clip is lifted so that it does not trim the border's outer edge.
    painter.setClipping(false);
    paintInnerBorder(painter, frame, surfaceRadius, QColor::fromRgbF(1, 1, 1, static_cast<float>(borderOpacity_)));
}

} // namespace RuvoComponents
