#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <QPainter>
#include <QWidget>

namespace RuvoUIExtensions {

TransformEffect::TransformEffect(QObject* parent) : QGraphicsEffect(parent), driver_(this) {}

TransformEffect::~TransformEffect() = default;

TransformEffect& TransformEffect::on(QWidget& widget) {
    if (auto* effect = qobject_cast<TransformEffect*>(widget.graphicsEffect())) {
        return *effect;
    }
    auto* effect = new TransformEffect;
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
    update();
}

void TransformEffect::changed() {
    // The drawn area moves with the transform.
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
    if (offset_.isNull() && scale_ == 1 && opacity_ == 1) {
        drawSource(painter);
        return;
    }
    QPoint pixmapOffset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &pixmapOffset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) {
        return;
    }
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1);
    painter->setTransform(transformFor(sourceBoundingRect(Qt::LogicalCoordinates)), true);
    painter->drawPixmap(pixmapOffset, pixmap);
    painter->restore();
}

} // namespace RuvoUIExtensions
