#include <RuvoModule/Agreements/Widgets/RuvoHeroPainter.hpp>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace RuvoModule {

namespace {

QColor rgb(double red, double green, double blue, double alpha = 1) {
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                            static_cast<float>(alpha));
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

/// A filled circle of `radius` blurred by a Gaussian of `blur` (the blur radius, taken as its deviation), drawn as
/// a radial gradient whose coverage follows the blurred edge.
void paintBlurredCircle(QPainter& painter, QPointF centre, double radius, double blur, const QColor& color) {
    const double reach = radius + 3 * blur;
    QRadialGradient gradient(centre, reach);
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double distance = reach * i / steps;
        const double coverage =
            blur > 0 ? 0.5 * std::erfc((distance - radius) / (blur * std::sqrt(2.0))) : (distance <= radius ? 1 : 0);
        gradient.setColorAt(static_cast<double>(i) / steps, withAlpha(color, std::min(coverage, 1.0)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, reach, reach);
}

/// The border of a circle of `diameter` stroked inside it.
void strokeInside(QPainter& painter, QPointF centre, double diameter, double width, const QBrush& brush) {
    const double radius = (diameter - width) / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(brush, width));
    painter.drawEllipse(centre, radius, radius);
}

void fillCircle(QPainter& painter, QPointF centre, double diameter, const QBrush& brush) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
}

/// A point given in unit coordinates of the square of `diameter` around `centre`.
QPointF unitPoint(QPointF centre, double diameter, double x, double y) {
    return {centre.x() - diameter / 2 + x * diameter, centre.y() - diameter / 2 + y * diameter};
}

void paintOrb(QPainter& painter, QPointF centre) {
    constexpr double diameter = 102.7;
    constexpr double ring = 3.2;
    const QColor orbBlue = rgb(0.32, 0.39, 1.0);

    QLinearGradient ringA(unitPoint(centre, diameter, 1.05, 0.77), unitPoint(centre, diameter, 0.39, 0));
    ringA.setColorAt(0, rgb(0.38, 0.48, 0.48));
    ringA.setColorAt(0.22, rgb(0, 0, 0, 0));
    ringA.setColorAt(0.84, rgb(0.43, 0.43, 0.43));

    // Angles run clockwise from 193 degrees on screen; the toolkit's run counter-clockwise, so the stops reverse.
    QConicalGradient ringB(unitPoint(centre, diameter, 0.64, 0.63), -193);
    const QColor violet = rgb(0.83, 0.45, 1.0);
    const QColor blue = rgb(0.41, 0.67, 1.0);
    const QColor mint = rgb(0.34, 1.0, 0.76);
    const QColor cyan = rgb(0.33, 0.93, 1.0);
    ringB.setColorAt(0, cyan);
    ringB.setColorAt(1 - 0.93, cyan);
    ringB.setColorAt(1 - 0.83, mint);
    ringB.setColorAt(1 - 0.49, blue);
    ringB.setColorAt(1, violet);

    QLinearGradient ringC(unitPoint(centre, diameter, 1.05, 0.77), unitPoint(centre, diameter, 0.31, -0.08));
    ringC.setColorAt(0, Qt::white);
    ringC.setColorAt(0.17, rgb(1, 1, 1, 0.125));
    ringC.setColorAt(0.7, rgb(1, 1, 1, 0));
    ringC.setColorAt(1, Qt::white);

    fillCircle(painter, centre, diameter, withAlpha(orbBlue, 0.1));
    fillCircle(painter, centre, diameter, rgb(1, 1, 1, 0.2));
    painter.setCompositionMode(QPainter::CompositionMode_ColorDodge);
    strokeInside(painter, centre, diameter, ring, ringA);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    fillCircle(painter, centre, diameter, withAlpha(orbBlue, 0.1));
    fillCircle(painter, centre, diameter, rgb(1, 1, 1, 0.02));
    painter.setOpacity(0.3);
    strokeInside(painter, centre, diameter, ring, ringB);
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_ColorDodge);
    strokeInside(painter, centre, diameter, ring, ringC);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void paintBubble(QPainter& painter, QPointF centre, double size, double opacity) {
    const double radius = size / 2;
    const double previous = painter.opacity();
    painter.setOpacity(previous * opacity);
    // The outer shadows, widest first.
    paintBlurredCircle(painter, centre, radius, 8.3, rgb(0.84, 0.82, 0.83, 0.6));
    paintBlurredCircle(painter, centre, radius, 2.2, rgb(0.58, 0.5, 0.5, 0.48));

    QLinearGradient fill(unitPoint(centre, size, 0.62, 0.98), unitPoint(centre, size, 0.36, 0.02));
    fill.setColorAt(0, rgb(1.0, 0.95, 0.99));
    fill.setColorAt(1, rgb(1, 1, 1, 0));
    fillCircle(painter, centre, size, fill);

    // The inner shadow: the light that a blurred edge, shifted by the offset, throws inside the circle.
    painter.save();
    QPainterPath clip;
    clip.addEllipse(centre, radius, radius);
    painter.setClipPath(clip);
    constexpr double blur = 4.2;
    const QPointF shifted = centre + QPointF(-2.8, 1.1);
    QRadialGradient edge(shifted, radius + 3 * blur);
    const QColor light = rgb(1.0, 0.97, 0.97);
    constexpr int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const double distance = (radius + 3 * blur) * i / steps;
        const double inside = 0.5 * std::erfc((distance - radius) / (blur * std::sqrt(2.0)));
        edge.setColorAt(static_cast<double>(i) / steps, withAlpha(light, 1 - std::min(inside, 1.0)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(edge);
    painter.drawEllipse(centre, radius + 2, radius + 2);
    painter.restore();
    painter.setOpacity(previous);
}

} // namespace

void paintHero(QPainter& painter, QPointF centre) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBlurredCircle(painter, centre + QPointF(0, -5), 120, 42, rgb(0.93, 0.12, 0.69, 0.55));
    paintBlurredCircle(painter, centre + QPointF(95, -5), 80, 28, rgb(0.45, 0.3, 1.0, 0.5));
    strokeInside(painter, centre, 190, 1, rgb(1, 1, 1, 0.08));
    strokeInside(painter, centre, 150, 1, rgb(1, 1, 1, 0.18));
    paintOrb(painter, centre);
    paintBubble(painter, centre + QPointF(-17, 0), 35.4, 1);
    paintBubble(painter, centre + QPointF(25, 0), 19.5, 0.7);
    painter.restore();
}

} // namespace RuvoModule
