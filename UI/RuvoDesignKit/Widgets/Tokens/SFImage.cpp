/*
 * Loads a symbol's icon from the kit's bundle and paints it in the widget's text colour. The icon
 * is picked once, on construction, while the colour and the pixel ratio are read at each paint, so
 * a new palette needs no new icon.
 */
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace RuvoDesignKit {
namespace {

QIcon iconFor(SFSymbol symbol, Platform::RichText::FontWeight weight) {
    const auto file = symbolImageFile(symbol, weight, RuvoDesignKitResources::bundle());
    return file ? toQIcon(*file) : QIcon();
}

} // namespace

std::optional<QIcon> symbolImage(SFSymbol symbol) {
    const auto file =
        symbolImageFile(symbol, Platform::RichText::FontWeight::regular, RuvoDesignKitResources::bundle());
    if (!file) {
        return std::nullopt;
    }
    return toQIcon(*file);
}

SFImage::SFImage(SFSymbol symbol, double size, double inset, Platform::RichText::FontWeight weight, QWidget* parent)
    : QWidget(parent), symbol_(symbol), size_(size), inset_(inset), weight_(weight), icon_(iconFor(symbol, weight)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

SFImage::SFImage(SFSymbol symbol, SFSymbol::Size size, Platform::RichText::FontWeight weight, QWidget* parent)
    : SFImage(symbol, size.rawValue(), size.inset(), weight, parent) {}

QSize SFImage::sizeHint() const {
    // Points are pixels at the kit's one point per pixel; the symbol's box is square.
    const int side = static_cast<int>(std::ceil(size_ + 2 * inset_));
    return {side, side};
}

void SFImage::paintEvent(QPaintEvent*) {
    if (icon_.isNull()) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Counted in device pixels to stay sharp: a size of 10 at a ratio of 1.5 needs 15.
    const int side = static_cast<int>(std::ceil(size_ * ratio));
    if (side <= 0) {
        return;
    }
    QPixmap tinted = icon_.pixmap(QSize(side, side));
    // At ratio 1 the tint painter's units are the pixmap's own pixels, as in its rect.
    tinted.setDevicePixelRatio(1);
    {
        QPainter tint(&tinted);
        // SourceIn takes the fill's colour but keeps the pixmap's alpha as a mask, so only the
        // drawn shape is tinted.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), palette().color(foregroundRole()));
    }
    tinted.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(inset_, inset_, size_, size_);
    painter.drawPixmap(target, tinted, QRectF(tinted.rect()));
}

} // namespace RuvoDesignKit
