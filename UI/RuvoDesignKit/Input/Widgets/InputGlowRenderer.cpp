/*
 * Paints one glow frame into an image: blurred discs come from a cache of sprites, while the tail
 * changes shape as it moves and is drawn and blurred anew each time. render stacks the first spot,
 * the tail and then the other spots, and leaves the frame's opacity to the caller. The blur is
 * three box passes in each direction, whose reach also sets the padding around the shapes. group_
 * and tail_ are reused between frames, so the returned image holds only until the next render.
 */
#include <RuvoDesignKit/Input/Widgets/InputGlowRenderer.hpp>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace RuvoDesignKit {

namespace {

/// The widths of three boxes whose repeated blur matches a Gaussian of `sigma`.
std::array<int, 3> boxWidths(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = int(std::floor(ideal));
    // Odd widths keep each box centred on its pixel, so the blur does not shift the picture.
    if (lower % 2 == 0) {
        --lower;
    }
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    const double idealCount =
        (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    // The first `count` passes take the narrower box. For sigma 2 the ideal width is 4.12, so the
    // boxes are 3 and 5, idealCount is 1.5 and the widths come out as 3, 3, 5.
    const int count = int(std::lround(idealCount));
    std::array<int, 3> widths{};
    for (int pass = 0; pass < passes; ++pass) {
        widths[std::size_t(pass)] = pass < count ? lower : upper;
    }
    return widths;
}

/// One box pass along a line of `length` pixels `stride` words apart; `scratch` holds the line's copy.
void boxLine(std::uint32_t* line, int length, int stride, int radius, std::vector<std::uint32_t>& scratch) {
    // The averages overwrite the line while later ones still need its old values, hence the copy.
    scratch.resize(std::size_t(length));
    for (int i = 0; i < length; ++i) {
        scratch[std::size_t(i)] = line[std::ptrdiff_t(i) * stride];
    }
    const std::uint32_t width = std::uint32_t(2 * radius + 1);
    // Fixed-point reciprocal: each channel sum times it, shifted by 24, is the average.
    const std::uint64_t reciprocal = (std::uint64_t(1) << 24) / width;
    std::uint32_t sums[4] = {0, 0, 0, 0};
    auto add = [&](int index, int sign) {
        // Pixels beyond the ends count as transparent, but the divisor stays the full width, so
        // colour fades out there.
        if (index < 0 || index >= length) {
            return;
        }
        const std::uint32_t pixel = scratch[std::size_t(index)];
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t value = (pixel >> (8 * c)) & 0xFF;
            sums[c] = sign > 0 ? sums[c] + value : sums[c] - value;
        }
    };
    // Fills the window short of its last pixel, which the main loop adds first.
    for (int i = -radius; i < radius; ++i) {
        add(i, 1);
    }
    for (int i = 0; i < length; ++i) {
        add(i + radius, 1);
        std::uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) {
            // The added half rounds to nearest: a run of 255 in a box of 3 would otherwise come
            // out as 254, since the reciprocal is rounded down.
            const auto average = std::uint32_t((sums[c] * reciprocal + (1u << 23)) >> 24);
            pixel |= std::min(average, 255u) << (8 * c);
        }
        line[std::ptrdiff_t(i) * stride] = pixel;
        add(i - radius, -1);
    }
}

} // namespace

// The reaches of the three passes add up: the tail's sigma of 9.1 at one pixel per point gives
// widths 17, 19 and 19, so 8 + 9 + 9 = 26 pixels to each side.
int boxBlurExtent(double sigma) {
    if (sigma <= 0) {
        return 0;
    }
    int extent = 0;
    for (int width : boxWidths(sigma)) {
        extent += (width - 1) / 2;
    }
    return extent;
}

void boxBlur(QImage& image, double sigma) {
    if (sigma <= 0 || image.isNull()) {
        return;
    }
    // boxLine works on 32-bit pixels of four 8-bit channels; premultiplied colour keeps
    // transparent neighbours from darkening the edges.
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    const int w = image.width();
    const int h = image.height();
    const int stride = int(image.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    std::vector<std::uint32_t> scratch;
    for (int width : boxWidths(sigma)) {
        const int radius = (width - 1) / 2;
        if (radius == 0) {
            continue;
        }
        for (int y = 0; y < h; ++y) {
            boxLine(pixels + std::ptrdiff_t(y) * stride, w, 1, radius, scratch);
        }
        for (int x = 0; x < w; ++x) {
            boxLine(pixels + x, h, stride, radius, scratch);
        }
    }
}

const QImage& InputGlowRenderer::sprite(const InputGlowSpot& spot, const QColor& color, double pixelRatio) {
    const SpriteKey key{spot.diameter, spot.blurRadius, color.rgba(), pixelRatio};
    if (auto found = sprites_.find(key); found != sprites_.end()) {
        return found->second;
    }
    // A change of appearance adds new colours; the old ones are not drawn again.
    if (sprites_.size() >= 16) {
        // This ends references handed out earlier; drawSpot is done with one image before it asks
        // for the next.
        sprites_.clear();
    }
    const double sigma = spot.blurRadius / 2 * pixelRatio;
    // At a pixel ratio of 1, a diameter of 20 with sigma 2 reaches 4 pixels further, so pad is 5
    // and the side 30.
    const int pad = boxBlurExtent(sigma) + 1;
    const int side = int(std::ceil(spot.diameter * pixelRatio)) + 2 * pad;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the blur touches the pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = color;
        fill.setAlphaF(float(color.alphaF() * spot.opacity));
        painter.setBrush(fill);
        const double d = spot.diameter * pixelRatio;
        painter.drawEllipse(QRectF((side - d) / 2, (side - d) / 2, d, d));
    }
    boxBlur(image, sigma);
    image.setDevicePixelRatio(pixelRatio);
    ++spritesMade_;
    return sprites_.emplace(key, std::move(image)).first->second;
}

void InputGlowRenderer::drawTail(QPainter& painter, const InputGlowFrame& frame, const QColor& color,
                                 double pixelRatio) {
    QPainterPath path;
    for (const auto& circle : frame.tail) {
        path.addEllipse(QPointF(circle.centre.x, circle.centre.y), circle.radius, circle.radius);
    }
    // The default odd-even rule would punch holes where the tail's circles overlap.
    path.setFillRule(Qt::WindingFill);
    // A blur this wide leaves no detail finer than a point, so the tail is blurred at one pixel per point at most
    // and scaled up: on a doubled screen that is a quarter of the pixels to blur each frame.
    const double scale = std::min(pixelRatio, 1.0);
    const double sigma = InputGlowLayers::tailBlurRadius / 2 * scale;
    const double pad = (boxBlurExtent(sigma) + 1) / scale;
    const QRectF area = path.boundingRect().adjusted(-pad, -pad, pad, pad);
    const QSize pixels(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)));
    if (tail_.size() != pixels) {
        tail_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    // The last frame left the ratio at `scale`; tailPainter does its own scaling and needs plain
    // pixels.
    tail_.setDevicePixelRatio(1);
    tail_.fill(Qt::transparent);
    {
        QPainter tailPainter(&tail_);
        tailPainter.setRenderHint(QPainter::Antialiasing);
        tailPainter.setPen(Qt::NoPen);
        tailPainter.setBrush(color);
        tailPainter.scale(scale, scale);
        tailPainter.translate(-area.topLeft());
        tailPainter.drawPath(path);
    }
    boxBlur(tail_, sigma);
    tail_.setDevicePixelRatio(scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area.topLeft(), tail_);
}

const QImage& InputGlowRenderer::render(const InputGlowFrame& frame, Platform::Views::Size size, const Colors& colors,
                                        double pixelRatio) {
    const QSize pixels(int(std::ceil(std::max(size.width, 0.0) * pixelRatio)),
                       int(std::ceil(std::max(size.height, 0.0) * pixelRatio)));
    if (group_.size() != pixels) {
        group_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    group_.setDevicePixelRatio(pixelRatio);
    // An empty size gives a null image, which cannot be painted on; paintEvent checks for it too.
    if (group_.isNull()) {
        return group_;
    }
    group_.fill(Qt::transparent);
    QPainter painter(&group_);
    const auto& spots = InputGlowLayers::spots();
    auto drawSpot = [&](std::size_t index) {
        const QImage& image = sprite(spots[index], colors.spots[index], pixelRatio);
        const QSizeF extent = image.deviceIndependentSize();
        const auto centre = frame.spotCentres[index];
        painter.drawImage(QPointF(centre.x - extent.width() / 2, centre.y - extent.height() / 2), image);
    };
    drawSpot(0);
    drawTail(painter, frame, colors.tail, pixelRatio);
    for (std::size_t index = 1; index < spots.size(); ++index) {
        drawSpot(index);
    }
    return group_;
}

} // namespace RuvoDesignKit
