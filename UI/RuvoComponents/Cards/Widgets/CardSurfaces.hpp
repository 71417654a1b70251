#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QRectF;

namespace RuvoComponents {

/// The cards' light veil: white at 12 % at the top leading corner to 7 % at the bottom trailing one.
void paintCardGradient(QPainter& painter, const QRectF& rect);
/// A 1-point line just inside the rounded rectangle's edge.
void paintInnerBorder(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& color,
                      double lineWidth = 1);
/// Draws `widget` and its descendants in the dark colour scheme whatever the application's.
void forceDarkScheme(QWidget& widget);

/// A card surface: the light veil clipped to a 16-point corner under a border of white at `borderOpacity`.
class CardGradientSurface final : public QWidget {
public:
    explicit CardGradientSurface(double borderOpacity, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double borderOpacity_;
};

} // namespace RuvoComponents
