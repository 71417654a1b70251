#include <RuvoDesignKit/Materials/Widgets/SurfacePainter.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace RuvoDesignKit {

using Platform::Views::ColorScheme;

namespace {

QImage blankImage(const QRectF& bounds, qreal ratio) {
    const QSize pixels(std::max(1, int(std::ceil(bounds.width() * ratio))),
                       std::max(1, int(std::ceil(bounds.height() * ratio))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

QRgb& rawPixel(QImage& image, int x, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
}

/// One box pass over each row (or column, when `vertical`) of a premultiplied image, on its raw values.
void boxPass(QImage& image, int radius, bool vertical) {
    const int width = image.width();
    const int height = image.height();
    const int lines = vertical ? width : height;
    const int length = vertical ? height : width;
    std::vector<std::array<int, 4>> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) {
            const QRgb pixel = vertical ? rawPixel(image, l, i) : rawPixel(image, i, l);
            line[std::size_t(i)] = {qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel)};
        }
        std::array<int, 4> sum{};
        const int window = 2 * radius + 1;
        for (int i = -radius; i <= radius; ++i) {
            const auto& px = line[std::size_t(std::clamp(i, 0, length - 1))];
            for (int c = 0; c < 4; ++c) {
                sum[std::size_t(c)] += i < 0 || i >= length ? 0 : px[std::size_t(c)];
            }
        }
        for (int i = 0; i < length; ++i) {
            const QRgb value = qRgba(sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window);
            (vertical ? rawPixel(image, l, i) : rawPixel(image, i, l)) = value;
            const int out = i - radius;
            const int in = i + radius + 1;
            for (int c = 0; c < 4; ++c) {
                if (out >= 0) {
                    sum[std::size_t(c)] -= line[std::size_t(out)][std::size_t(c)];
                }
                if (in < length) {
                    sum[std::size_t(c)] += line[std::size_t(in)][std::size_t(c)];
                }
            }
        }
    }
}

/// Three box passes each way: close to a Gaussian of the given radius (in device pixels).
void blur(QImage& image, qreal radius) {
    const int box = int(std::lround(radius / 2));
    if (box < 1) {
        return;
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, box, false);
        boxPass(image, box, true);
    }
}

/// `source`'s coverage in `color`, blurred and moved: the drop shadow of what `source` holds.
QImage shadowImage(const QImage& source, const QColor& color, qreal radius, QPointF offset) {
    QImage shadow(source.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(source.devicePixelRatio());
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.drawImage(offset, source);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(), QSizeF(shadow.size()) / shadow.devicePixelRatio()), color);
    }
    blur(shadow, radius * source.devicePixelRatio());
    return shadow;
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QPen strokePen(const QColor& color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

void maskWith(QImage& image, const QPainterPath& path) {
    QImage mask =
        blankImage(QRectF(QPointF(), QSizeF(image.size()) / image.devicePixelRatio()), image.devicePixelRatio());
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::black);
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(), mask);
}

struct Canvas {
    QImage background;
    QImage overlay;
    std::optional<QPainterPath> contentClip;
    std::optional<QPainter::CompositionMode> mode;
};

void paintSteps(const std::vector<SurfaceStep>& steps, const QRectF& bounds, ColorScheme scheme, Canvas& canvas,
                bool topLevel);

void paintStep(const SurfaceStep& step, const QRectF& bounds, ColorScheme scheme, Canvas& canvas, bool topLevel,
               QPainterPath& lastShape) {
    const qreal ratio = canvas.background.devicePixelRatio();
    std::visit(
        [&](const auto& value) {
            using Step = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Step, SurfaceFill>) {
                lastShape = SurfacePainter::path(value.shape, bounds);
                QPainter painter(&canvas.background);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(lastShape, withOpacity(SurfacePainter::color(value.paint, scheme), value.opacity));
            } else if constexpr (std::is_same_v<Step, SurfaceShadow>) {
                const QColor color = withOpacity(toQColor(value.color, scheme), value.opacity);
                if (!value.inner) {
                    const QImage shadow = shadowImage(canvas.background, color, value.radius, {value.x, value.y});
                    QPainter painter(&canvas.background);
                    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
                    painter.drawImage(QPointF(), shadow);
                    return;
                }
                if (lastShape.isEmpty()) {
                    return;
                }
                // The shadow the shape's surroundings cast inwards: everything outside the moved shape, blurred,
                // seen only inside the shape.
                QImage outside = blankImage(bounds, ratio);
                {
                    QPainter painter(&outside);
                    painter.setRenderHint(QPainter::Antialiasing);
                    QPainterPath frame;
                    frame.addRect(bounds.adjusted(-value.radius * 3 - 2, -value.radius * 3 - 2, value.radius * 3 + 2,
                                                  value.radius * 3 + 2));
                    painter.fillPath(frame.subtracted(lastShape.translated(value.x, value.y)), color);
                }
                blur(outside, value.radius * ratio);
                maskWith(outside, lastShape);
                QPainter painter(&canvas.background);
                painter.drawImage(QPointF(), outside);
            } else if constexpr (std::is_same_v<Step, SurfaceStroke>) {
                QImage& target = topLevel && value.overContent ? canvas.overlay : canvas.background;
                QPainter painter(&target);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(
                    strokePen(withOpacity(SurfacePainter::color(value.paint, scheme), value.opacity), value.width));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(SurfacePainter::path(value.shape, bounds));
            } else if constexpr (std::is_same_v<Step, SurfaceMaterialStroke>) {
                Canvas ring{blankImage(bounds, ratio), blankImage(bounds, ratio), {}, {}};
                paintSteps(value.treatment, bounds, scheme, ring, true);
                {
                    QPainter painter(&ring.background);
                    painter.drawImage(QPointF(), ring.overlay);
                }
                QPainterPathStroker stroker(strokePen(Qt::black, value.width));
                const QPainterPath band = stroker.createStroke(SurfacePainter::path(value.shape, bounds));
                maskWith(ring.background, band);
                QPainter painter(topLevel ? &canvas.overlay : &canvas.background);
                painter.drawImage(QPointF(), ring.background);
            } else if constexpr (std::is_same_v<Step, SurfaceClip>) {
                const QPainterPath clip = SurfacePainter::path(value.shape, bounds);
                maskWith(canvas.background, clip);
                if (topLevel) {
                    maskWith(canvas.overlay, clip);
                    canvas.contentClip = canvas.contentClip ? canvas.contentClip->intersected(clip) : clip;
                }
            } else if constexpr (std::is_same_v<Step, SurfaceLayer>) {
                const QRectF inner = bounds.adjusted(value.inset, value.inset, -value.inset, -value.inset);
                Canvas layer{
                    blankImage(QRectF(QPointF(), QSizeF(canvas.background.size()) / ratio), ratio), QImage(), {}, {}};
                paintSteps(value.steps, inner, scheme, layer, false);
                if (topLevel && value.blend && !canvas.mode) {
                    canvas.mode = SurfacePainter::compositionMode(*value.blend);
                }
                QPainter painter(&canvas.background);
                if (!topLevel && value.blend) {
                    painter.setCompositionMode(SurfacePainter::compositionMode(*value.blend));
                }
                painter.setOpacity(value.opacity);
                painter.drawImage(QPointF(), layer.background);
            } else if constexpr (std::is_same_v<Step, SurfaceVisualEffect>) {
                QPainter painter(&canvas.background);
                painter.fillRect(bounds,
                                 withOpacity(toQColor(materialColor(value.material, scheme), scheme), value.alpha));
            }
        },
        step.value);
}

void paintSteps(const std::vector<SurfaceStep>& steps, const QRectF& bounds, ColorScheme scheme, Canvas& canvas,
                bool topLevel) {
    QPainterPath lastShape;
    for (const auto& step : steps) {
        paintStep(step, bounds, scheme, canvas, topLevel, lastShape);
    }
}

} // namespace

QPainterPath SurfacePainter::path(const SurfaceShape& shape, const QRectF& bounds) {
    const QRectF rect = bounds.adjusted(shape.inset, shape.inset, -shape.inset, -shape.inset);
    QPainterPath outline;
    if (shape.circle) {
        const qreal diameter = std::min(rect.width(), rect.height());
        outline.addEllipse(QRectF(rect.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter)));
        return outline;
    }
    const qreal radius = std::clamp(shape.cornerRadius - shape.inset, 0.0, std::min(rect.width(), rect.height()) / 2);
    outline.addRoundedRect(rect, radius, radius);
    return outline;
}

QPainter::CompositionMode SurfacePainter::compositionMode(RuvoUIExtensions::BlendMode mode) {
    return mode == RuvoUIExtensions::BlendMode::plusLighter ? QPainter::CompositionMode_Plus
                                                            : QPainter::CompositionMode_Multiply;
}

QColor SurfacePainter::color(const SurfacePaint& paint, ColorScheme scheme) {
    const ColorScheme resolved = paint.scheme.value_or(scheme);
    if (const auto* material = std::get_if<SurfaceMaterial>(&paint.source)) {
        return toQColor(materialColor(*material, resolved), resolved);
    }
    return toQColor(std::get<Platform::RichText::Color>(paint.source), resolved);
}

PaintedSurface SurfacePainter::paint(const SurfaceTreatment& treatment, const QRectF& bounds, ColorScheme scheme,
                                     qreal devicePixelRatio) {
    const QRectF local(QPointF(), bounds.size());
    Canvas canvas{blankImage(local, devicePixelRatio), blankImage(local, devicePixelRatio), {}, {}};
    paintSteps(treatment.steps, local, scheme, canvas, true);
    return {std::move(canvas.background), canvas.mode.value_or(QPainter::CompositionMode_SourceOver),
            std::move(canvas.overlay), std::move(canvas.contentClip)};
}

} // namespace RuvoDesignKit
