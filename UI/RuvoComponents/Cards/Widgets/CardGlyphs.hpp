#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QRectF;

namespace RuvoComponents {

/// (255, 208, 44): the warning triangles and the end text of a failed or stopped row.
[[nodiscard]] const QColor& warningYellow();
/// (204, 49, 178): the glyph of a ticked box and the selected half of the copies badge.
[[nodiscard]] const QColor& tickMagenta();

/// (109, 255, 115): the icon and text of a successful status line.
[[nodiscard]] const QColor& successGreen();

/// A filled circle in `color` with a tick cut out of it, fitted into `rect`.
void paintCheckmarkCircle(QPainter& painter, const QRectF& rect, const QColor& color);
/// The filled warning triangle, `warningYellow` with a black exclamation mark, fitted into `rect`.
void paintWarningTriangle(QPainter& painter, const QRectF& rect);
/// The info square: a rounded square in `color` with the letter i cut out of it, fitted into `rect`.
void paintInfoSquare(QPainter& painter, const QRectF& rect, const QColor& color);

/// The warning triangle as a widget, sized for a 14-point symbol.
class WarningTriangle final : public QWidget {
public:
    explicit WarningTriangle(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {17, 15}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace RuvoComponents
