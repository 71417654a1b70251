/*
 * Draws the cards' small symbols as vector shapes, with each measure a fraction of the fitted box,
 * so they keep their proportions at any size. Every paint function centres its box in the given
 * rectangle and wraps its changes in save and restore, leaving the caller's pen, brush and hints
 * as they were. The colours are built on first use and shared by reference.
 */
#include <RuvoComponents/Cards/Widgets/CardGlyphs.hpp>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace RuvoComponents {

const QColor& warningYellow() {
    static const QColor color(255, 208, 44);
    return color;
}

const QColor& tickMagenta() {
    static const QColor color(204, 49, 178);
    return color;
}

const QColor& successGreen() {
    static const QColor color(109, 255, 115);
    return color;
}

void paintCheckmarkCircle(QPainter& painter, const QRectF& rect, const QColor& color) {
    const double side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    QPainterPath tick;
    tick.moveTo(box.left() + side * 0.28, box.top() + side * 0.52);
    tick.lineTo(box.left() + side * 0.44, box.top() + side * 0.68);
    tick.lineTo(box.left() + side * 0.73, box.top() + side * 0.35);
    QPainterPathStroker stroker;
    stroker.setWidth(side * 0.12);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath circle;
    circle.addEllipse(box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The tick's stroke becomes an area and is taken out of the circle, so whatever lies behind
    // shows through it instead of a second colour.
    painter.fillPath(circle.subtracted(stroker.createStroke(tick)), color);
    painter.restore();
}

void paintWarningTriangle(QPainter& painter, const QRectF& rect) {
    // A triangle 8 wide for every 7 high, centred in the rectangle.
    const double width = std::min(rect.width(), rect.height() * 8 / 7);
    // In a 17 by 15 rectangle the height would allow a width of 17.14, so the width of 17 decides
    // and the height is 14.875.
    const double height = width * 7 / 8;
    const QRectF box(rect.center().x() - width / 2, rect.center().y() - height / 2, width, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Round corners: the outline is stroked with round joins, its corners moved in by the pen's half width.
    const double pen = width * 0.16;
    QPainterPath triangle;
    triangle.moveTo(box.center().x(), box.top() + pen * 0.6);
    triangle.lineTo(box.right() - pen * 0.55, box.bottom() - pen / 2);
    triangle.lineTo(box.left() + pen * 0.55, box.bottom() - pen / 2);
    triangle.closeSubpath();
    painter.setPen(QPen(warningYellow(), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(warningYellow());
    painter.drawPath(triangle);

    const double stroke = width * 0.13;
    const double x = box.center().x();
    painter.setPen(QPen(Qt::black, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x, box.top() + height * 0.38), QPointF(x, box.top() + height * 0.66));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The dot is a little wider than the bar and stays just clear of it: at a width of 17 the
    // bar's round end reaches down to about 10.9 and the dot begins at about 11.0.
    painter.drawEllipse(QPointF(x, box.top() + height * 0.83), stroke * 0.6, stroke * 0.6);
    painter.restore();
}

void paintInfoSquare(QPainter& painter, const QRectF& rect, const QColor& color) {
    const double side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    QPainterPath shape;
    // Under this rule an area inside two outlines is left empty, which cuts the stem and the dot
    // out of the square. The two must not overlap, or the shared part would be filled again: the
    // dot ends at about 0.36 of the side and the stem starts at 0.42.
    shape.setFillRule(Qt::OddEvenFill);
    shape.addRoundedRect(box, side * 0.22, side * 0.22);
    const double stem = side * 0.14;
    const double x = box.center().x() - stem / 2;
    shape.addRoundedRect(QRectF(x, box.top() + side * 0.42, stem, side * 0.36), stem / 2, stem / 2);
    shape.addEllipse(QPointF(box.center().x(), box.top() + side * 0.27), stem * 0.65, stem * 0.65);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, color);
    painter.restore();
}

WarningTriangle::WarningTriangle(QWidget* parent) : QWidget(parent) {
    // The class is final, so the call made during construction already gets the right size.
    setFixedSize(sizeHint());
}

void WarningTriangle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintWarningTriangle(painter, QRectF(rect()));
}

} // namespace RuvoComponents
