#include <RuvoDesignKit/Windows/Widgets/NSImageViewRepresentable.hpp>

#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace RuvoDesignKit {

NSImageViewRepresentable::NSImageViewRepresentable(std::optional<QPixmap> image,
                                                   std::optional<Platform::Views::Size> size, bool allowUserInteraction,
                                                   QWidget* parent)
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
    if (blendsIntoGround()) {
        // A picture in the ground's own colour (the theme's plain white page on a light window) gets a quiet edge
        // of its own shape, just dark enough to stand out from the window as a symbol does.
        const QColor window = palette().color(QPalette::Window);
        QImage edge = image_->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter tint(&edge);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(edge.rect(), deepenedOn(window, QColor(0, 0, 0, 90), symbolContrast));
        }
        for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
            painter.drawImage(target.translated(offset), edge, QRectF(edge.rect()));
        }
    }
    painter.drawPixmap(target, *image_, QRectF(image_->rect()));
}

bool NSImageViewRepresentable::blendsIntoGround() const {
    if (!image_ || image_->isNull()) {
        return false;
    }
    // The picture's mean colour, over its visible pixels, against the window's.
    const QImage picture = image_->toImage().scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double red = 0, green = 0, blue = 0, weight = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            red += pixel.redF() * pixel.alphaF();
            green += pixel.greenF() * pixel.alphaF();
            blue += pixel.blueF() * pixel.alphaF();
            weight += pixel.alphaF();
        }
    }
    if (weight <= 0) {
        return false;
    }
    const QColor mean = QColor::fromRgbF(float(red / weight), float(green / weight), float(blue / weight));
    return contrastRatio(mean, palette().color(QPalette::Window)) < 1.3;
}

void NSImageViewRepresentable::takeClick(QMouseEvent* event) {
    if (allowUserInteraction_) {
        event->ignore();
    } else {
        event->accept();
    }
}

void NSImageViewRepresentable::mousePressEvent(QMouseEvent* event) {
    takeClick(event);
}
void NSImageViewRepresentable::mouseReleaseEvent(QMouseEvent* event) {
    takeClick(event);
}
void NSImageViewRepresentable::mouseDoubleClickEvent(QMouseEvent* event) {
    takeClick(event);
}

} // namespace RuvoDesignKit
