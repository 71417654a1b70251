/*
 * Draws the picture entirely in paintEvent: the fill size and position are worked out from the
 * pixmap and the widget on each paint, and the stored pixmap is never resampled. A null pixmap
 * paints nothing, though the widget still takes up its frame.
 */
#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailView.hpp>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RuvoDesignKit {

AttachmentThumbnailView::AttachmentThumbnailView(QPixmap image, std::optional<Platform::Views::Size> size,
                                                 double cornerRadius, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), cornerRadius_(cornerRadius) {
    const auto frame = size.value_or(Platform::Views::Size{60, 60});
    setFixedSize(static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AttachmentThumbnailView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    painter.setClipPath(clip);
    // A 120 × 60 picture in a 60 × 60 frame stays 120 × 60, so target starts at x = (60 - 120) / 2
    // = -30 and 30 points are cut on each side.
    const QSizeF filled = image_.deviceIndependentSize().scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled);
    painter.drawPixmap(target, image_, QRectF(image_.rect()));
}

} // namespace RuvoDesignKit
