#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

namespace RuvoComponents {

/// How far a glow's blur reaches beyond the ellipse's frame.
[[nodiscard]] double glowMargin(double blurRadius);

/// An ellipse of `size` filled with `color` at `opacity`, under a Gaussian blur of `blurRadius`, with
/// `glowMargin(blurRadius)` of room on every side. Rendered once per colour, opacity, size and radius and kept for
/// the process, so the cards that share a glow share its picture. Main thread only.
[[nodiscard]] const QImage& blurredGlow(const QColor& color, double opacity, QSizeF size, double blurRadius);

} // namespace RuvoComponents
