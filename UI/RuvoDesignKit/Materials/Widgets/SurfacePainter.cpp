#include <RuvoDesignKit/Materials/Widgets/SurfacePainter.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QPen>

#include <algorithm>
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

/// One box pass over each row (or column, when `vertical`) of a premultiplied image, on its raw values. Every paint
/// of a shadow runs it six times over each pixel: the loops index through plain pointers, which an unoptimised
/// build does not turn into a checked call per channel.
void boxPass(QImage& image, int radius, bool vertical) {
    const int length = vertical ? image.height() : image.width();
    const int lines = vertical ? image.width() : image.height();
    QRgb* const pixels = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const qsizetype along = vertical ? stride : 1;  // from one pixel of a line to the next
    const qsizetype across = vertical ? 1 : stride; // from one line to the next
    std::vector<int> values(std::size_t(length) * 4);
    int* const line = values.data();
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        QRgb* const first = pixels + l * across;
        for (int i = 0; i < length; ++i) {
            const QRgb pixel = first[i * along];
            int* const value = line + 4 * i;
            value[0] = qRed(pixel);
            value[1] = qGreen(pixel);
            value[2] = qBlue(pixel);
            value[3] = qAlpha(pixel);
        }
        // The window of the first pixel; the pixels beyond either end count as transparent.
        int sum[4] = {0, 0, 0, 0};
        for (int i = 0; i <= std::min(radius, length - 1); ++i) {
            for (int c = 0; c < 4; ++c) {
                sum[c] += line[4 * i + c];
            }
        }
        for (int i = 0; i < length; ++i) {
            first[i * along] = qRgba(sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0) {
                for (int c = 0; c < 4; ++c) {
                    sum[c] -= line[4 * out + c];
                }
            }
            if (in < length) {
                for (int c = 0; c < 4; ++c) {
                    sum[c] += line[4 * in + c];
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
    /// Made by the first step that draws over the content: most surfaces draw nothing there, and a transparent
    /// image as large as the surface would be kept with every painted surface.
    QImage overlay;
    std::optional<QPainter::CompositionMode> mode;
};

QImage& overlayOf(Canvas& canvas, const QRectF& bounds) {
    if (canvas.overlay.isNull()) {
        canvas.overlay = blankImage(bounds, canvas.background.devicePixelRatio());
    }
    return canvas.overlay;
}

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
                QImage& target = topLevel && value.overContent ? overlayOf(canvas, bounds) : canvas.background;
                QPainter painter(&target);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(
                    strokePen(withOpacity(SurfacePainter::color(value.paint, scheme), value.opacity), value.width));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(SurfacePainter::path(value.shape, bounds));
            } else if constexpr (std::is_same_v<Step, SurfaceMaterialStroke>) {
                Canvas ring{blankImage(bounds, ratio), QImage(), {}};
                paintSteps(value.treatment, bounds, scheme, ring, true);
                {
                    QPainter painter(&ring.background);
                    painter.drawImage(QPointF(), ring.overlay);
                }
                QPainterPathStroker stroker(strokePen(Qt::black, value.width));
                const QPainterPath band = stroker.createStroke(SurfacePainter::path(value.shape, bounds));
                maskWith(ring.background, band);
                QPainter painter(topLevel ? &overlayOf(canvas, bounds) : &canvas.background);
                painter.drawImage(QPointF(), ring.background);
            } else if constexpr (std::is_same_v<Step, SurfaceClip>) {
                const QPainterPath clip = SurfacePainter::path(value.shape, bounds);
                maskWith(canvas.background, clip);
                if (topLevel && !canvas.overlay.isNull()) {
                    maskWith(canvas.overlay, clip);
                }
            } else if constexpr (std::is_same_v<Step, SurfaceLayer>) {
                const QRectF inner = bounds.adjusted(value.inset, value.inset, -value.inset, -value.inset);
                Canvas layer{
                    blankImage(QRectF(QPointF(), QSizeF(canvas.background.size()) / ratio), ratio), QImage(), {}};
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
    Canvas canvas{blankImage(local, devicePixelRatio), QImage(), {}};
    paintSteps(treatment.steps, local, scheme, canvas, true);
    return {std::move(canvas.background), canvas.mode.value_or(QPainter::CompositionMode_SourceOver),
            std::move(canvas.overlay), contentClip(treatment, bounds)};
}

std::optional<QPainterPath> SurfacePainter::contentClip(const SurfaceTreatment& treatment, const QRectF& bounds) {
    const QRectF local(QPointF(), bounds.size());
    std::optional<QPainterPath> outline;
    for (const auto& step : treatment.steps) {
        if (const auto* clip = std::get_if<SurfaceClip>(&step.value)) {
            const QPainterPath path = SurfacePainter::path(clip->shape, local);
            outline = outline ? outline->intersected(path) : path;
        }
    }
    return outline;
}

} // namespace RuvoDesignKit
