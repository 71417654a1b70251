#include <RuvoDesignKit/Windows/Widgets/NSImageViewRepresentable.hpp>

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace RuvoDesignKit {

NSImageViewRepresentable::NSImageViewRepresentable(std::optional<QPixmap> image,
                                                   std::optional<Platform::Views::Size> size,
                                                   bool allowUserInteraction, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), size_(size), allowUserInteraction_(allowUserInteraction) {
    if (size_) {
        setFixedSize(static_cast<int>(std::lround(size_->width)), static_cast<int>(std::lround(size_->height)));
    }
}

void NSImageViewRepresentable::setImage(std::optional<QPixmap> image) {
    image_ = std::move(image);
    update();
}

QSize NSImageViewRepresentable::sizeHint() const {
    if (size_) {
        return {static_cast<int>(std::lround(size_->width)), static_cast<int>(std::lround(size_->height))};
    }
    return image_ ? image_->deviceIndependentSize().toSize() : QWidget::sizeHint();
}

void NSImageViewRepresentable::paintEvent(QPaintEvent*) {
    if (!image_ || image_->isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF scaled = image_->deviceIndependentSize().scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.drawPixmap(target, *image_, QRectF(image_->rect()));
}

void NSImageViewRepresentable::takeClick(QMouseEvent* event) {
    if (allowUserInteraction_) {
        event->ignore();
    } else {
        event->accept();
    }
}

void NSImageViewRepresentable::mousePressEvent(QMouseEvent* event) { takeClick(event); }
void NSImageViewRepresentable::mouseReleaseEvent(QMouseEvent* event) { takeClick(event); }
void NSImageViewRepresentable::mouseDoubleClickEvent(QMouseEvent* event) { takeClick(event); }

} // namespace RuvoDesignKit
