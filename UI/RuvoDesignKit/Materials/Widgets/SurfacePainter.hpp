#pragma once

#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <optional>

namespace RuvoDesignKit {

/// A treatment painted for one size and scheme: what goes behind the content (composited with `backgroundMode`),
/// what goes over it, and the outline the content is clipped to (none: unclipped).
struct PaintedSurface {
    QImage background;
    QPainter::CompositionMode backgroundMode = QPainter::CompositionMode_SourceOver;
    /// Null when the treatment draws nothing over the content.
    QImage overlay;
    std::optional<QPainterPath> contentClip;
};

/// Paints `SurfaceTreatment`s: fills and strokes along `QPainterPath` rounded rectangles and circles, shadows blurred
/// at their radius once into the result (inner ones clipped to their shape), materials as their opaque colours.
/// Plus-lighter composites with Qt's plus mode, plus-darker with multiply.
class SurfacePainter {
public:
    /// `bounds` in points; the images are made at `devicePixelRatio`.
    [[nodiscard]] static PaintedSurface paint(const SurfaceTreatment& treatment, const QRectF& bounds,
                                              Platform::Views::ColorScheme scheme, qreal devicePixelRatio = 1);
    /// The outline the content is clipped to (`PaintedSurface::contentClip`), without painting anything.
    [[nodiscard]] static std::optional<QPainterPath> contentClip(const SurfaceTreatment& treatment,
                                                                 const QRectF& bounds);
    /// The outline of `shape` in `bounds`.
    [[nodiscard]] static QPainterPath path(const SurfaceShape& shape, const QRectF& bounds);
    [[nodiscard]] static QPainter::CompositionMode compositionMode(RuvoUIExtensions::BlendMode mode);
    /// The colour a paint resolves to in `scheme` (its own scheme when it fixes one).
    [[nodiscard]] static QColor color(const SurfacePaint& paint, Platform::Views::ColorScheme scheme);
};

} // namespace RuvoDesignKit
