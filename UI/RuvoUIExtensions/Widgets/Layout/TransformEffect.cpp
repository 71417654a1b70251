#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <QtMath>

#include <algorithm>

namespace RuvoUIExtensions {

TransformEffect::TransformEffect(QObject* parent) : QGraphicsEffect(parent), driver_(this) {
    setEnabled(false);
}

TransformEffect::~TransformEffect() = default;

TransformEffect& TransformEffect::on(QWidget& widget) {
    if (auto* effect = qobject_cast<TransformEffect*>(widget.graphicsEffect())) {
        return *effect;
    }
    auto* effect = new TransformEffect;
    effect->widget_ = &widget;
    widget.setGraphicsEffect(effect); // the widget owns it
    return *effect;
}

void TransformEffect::setOffset(QPointF offset) {
    offset_ = offset;
    changed();
}

void TransformEffect::setScale(qreal scale) {
    scale_ = scale;
    changed();
}

void TransformEffect::setAnchor(QPointF anchor) {
    anchor_ = anchor;
    changed();
}

void TransformEffect::setOpacity(qreal opacity) {
    opacity_ = opacity;
    followIdentity();
    update();
}

void TransformEffect::setBlendMode(std::optional<BlendMode> mode) {
    if (blendMode_ != mode) {
        blendMode_ = mode;
        followIdentity();
        update();
    }
}

bool TransformEffect::isIdentity() const {
    return offset_.isNull() && scale_ == 1 && opacity_ == 1 && !blendMode_;
}

void TransformEffect::followIdentity() {
    // At rest the effect stands aside. An enabled effect that only passes its drawing through keeps its painter
    // open on the window's backing store while its widget's children paint there, and Qt cannot then start the
    // painter of an effect further down (a faded child): that second painter fails and corrupts memory. Off, the
    // children's effects paint as usual; while a transform or fade runs, the drawing goes through a picture.
    setEnabled(!isIdentity());
}

void TransformEffect::changed() {
    // The drawn area moves with the transform.
    followIdentity();
    updateBoundingRect();
    update();
}

QTransform TransformEffect::transformFor(const QRectF& bounds) const {
    const QPointF pivot(bounds.left() + bounds.width() * anchor_.x(), bounds.top() + bounds.height() * anchor_.y());
    QTransform transform;
    transform.translate(offset_.x() + pivot.x(), offset_.y() + pivot.y());
    transform.scale(scale_, scale_);
    transform.translate(-pivot.x(), -pivot.y());
    return transform;
}

QRectF TransformEffect::boundingRectFor(const QRectF& sourceRect) const {
    return transformFor(sourceRect).mapRect(sourceRect);
}

void TransformEffect::draw(QPainter* painter) {
    if (isIdentity()) {
        drawSource(painter);
        return;
    }
    const QTransform transform = transformFor(sourceBoundingRect(Qt::LogicalCoordinates));
    QPoint pixmapOffset;
    const QPixmap pixmap = sourceInSight(*painter, transform, pixmapOffset);
    if (pixmap.isNull()) {
        return;
    }
    if (blendMode_ == BlendMode::plusDarker && drawPlusDarker(*painter, pixmap, pixmapOffset, transform)) {
        return;
    }
    painter->save();
    if (blendMode_) {
        painter->setCompositionMode(*blendMode_ == BlendMode::plusLighter ? QPainter::CompositionMode_Plus
                                                                          : QPainter::CompositionMode_Multiply);
    }
    paintSource(*painter, pixmap, pixmapOffset, transform);
    painter->restore();
}

QPixmap TransformEffect::sourceInSight(QPainter& painter, const QTransform& transform, QPoint& offset) {
    const QRect whole = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect();
    QRect shown = whole;
    if (const QPaintDevice* device = painter.device(); widget_ && device) {
        // What the device holds and the paint reaches, in its pixels: a tall widget scrolled in a small area (a long
        // message's text) would otherwise be drawn whole into memory at every paint, hundreds of megabytes of it.
        const qreal ratio = device->devicePixelRatio();
        QRegion reached(QRect(0, 0, qCeil(device->width() * ratio), qCeil(device->height() * ratio)));
        if (const QPaintEngine* engine = painter.paintEngine(); engine && !engine->systemClip().isEmpty()) {
            reached &= engine->systemClip();
        }
        bool invertible = false;
        const QTransform fromDevice = (transform * painter.deviceTransform()).inverted(&invertible);
        if (invertible) {
            // A pixel more around it for the smoothing of a scaled drawing.
            shown = fromDevice.mapRect(QRectF(reached.boundingRect())).toAlignedRect().adjusted(-1, -1, 1, 1) & whole;
        }
    }
    if (shown == whole) {
        return sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    }
    if (shown.isEmpty()) {
        return {};
    }
    // As the toolkit draws a source: the widget and its children without this effect, which it skips while drawing.
    const qreal ratio = painter.device()->devicePixelRatio();
    QPixmap pixmap(shown.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    widget_->render(&pixmap, QPoint(), QRegion(shown), QWidget::DrawChildren);
    offset = shown.topLeft();
    return pixmap;
}

void TransformEffect::paintSource(QPainter& painter, const QPixmap& pixmap, QPoint pixmapOffset,
                                  const QTransform& transform) const {
    painter.setOpacity(painter.opacity() * opacity_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1);
    painter.setTransform(transform, true);
    painter.drawPixmap(pixmapOffset, pixmap);
}

namespace {

/// The destination's pixels in `rect` (device pixels), premultiplied, when the painter draws into memory that can
/// be read: a raster image, such as the X11 and offscreen back buffers, or a raster pixmap, such as a grab.
std::optional<QImage> readDestination(QPainter& painter, const QRect& rect) {
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster) {
        return std::nullopt;
    }
    QPaintDevice* device = painter.device();
    if (device->devType() == QInternal::Image) {
        return static_cast<const QImage*>(device)->copy(rect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (device->devType() == QInternal::Pixmap) {
        return static_cast<const QPixmap*>(device)->copy(rect).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
    }
    return std::nullopt;
}

/// Plus-darker of one premultiplied channel: the darkness of both (how far each is below its alpha) taken off the
/// combined alpha. For opaque pixels this is max(0, source + destination - 1); a transparent source leaves the
/// destination as it is.
int plusDarker(int source, int sourceAlpha, int destination, int destinationAlpha) {
    const int alpha = std::min(255, sourceAlpha + destinationAlpha);
    return std::clamp(alpha - (sourceAlpha - source) - (destinationAlpha - destination), 0, alpha);
}

} // namespace

bool TransformEffect::drawPlusDarker(QPainter& painter, const QPixmap& pixmap, QPoint pixmapOffset,
                                     const QTransform& transform) const {
    // Inside another effect's source the toolkit may hand over a painter with no device.
    if (!painter.isActive() || !painter.device()) {
        return false;
    }
    const QTransform toDevice = transform * painter.deviceTransform();
    const QRect bounds(0, 0, painter.device()->width(), painter.device()->height());
    const QRect area =
        toDevice.mapRect(QRectF(pixmapOffset, pixmap.deviceIndependentSize())).toAlignedRect().intersected(bounds);
    if (area.isEmpty()) {
        return true;
    }
    auto destination = readDestination(painter, area);
    if (!destination) {
        return false;
    }

    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter.renderHints());
        layerPainter.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        layerPainter.setOpacity(painter.opacity() * opacity_);
        layerPainter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1);
        layerPainter.drawPixmap(pixmapOffset, pixmap);
    }

    for (int y = 0; y < area.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(destination->scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const QRgb s = source[x];
            const QRgb d = target[x];
            const int sa = qAlpha(s);
            const int da = qAlpha(d);
            if (sa == 0) {
                continue;
            }
            target[x] = qRgba(plusDarker(qRed(s), sa, qRed(d), da), plusDarker(qGreen(s), sa, qGreen(d), da),
                              plusDarker(qBlue(s), sa, qBlue(d), da), std::min(255, sa + da));
        }
    }

    // Written back through the painter in device pixels, so its clip still holds.
    painter.save();
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(1);
    painter.drawImage(area.topLeft(), *destination);
    painter.restore();
    return true;
}

} // namespace RuvoUIExtensions
