#pragma once

#include <RuvoDesignKit/Input/InputGlowLayers.hpp>

#include <Platform/Views/Size.hpp>

#include <QColor>
#include <QImage>

#include <array>
#include <map>
#include <tuple>

namespace RuvoDesignKit {

/// Blurs a premultiplied ARGB image in place with three box passes approximating a Gaussian of standard deviation
/// `sigma` pixels; outside the image counts as transparent.
void boxBlur(QImage& image, double sigma);
/// How far, in pixels, `boxBlur` spreads a pixel.
[[nodiscard]] int boxBlurExtent(double sigma);

/// Draws the glow's layers of one frame into one image of the view's size, before the frame's opacity. Blurred
/// discs do not change with their position, so each spot is a pre-blurred sprite made once per diameter, blur,
/// colour and pixel ratio, and only moved; the tail changes shape with the outline and is blurred each frame.
class InputGlowRenderer {
public:
    /// The resolved colours of the spots (in `InputGlowLayers::spots()` order) and of the tail.
    struct Colors {
        std::array<QColor, 4> spots;
        QColor tail;
    };

    /// Layers 1 to 5 of `frame` stacked in an image of `size` points at `pixelRatio`; the frame's opacity is not
    /// applied. The image stays valid until the next call.
    [[nodiscard]] const QImage& render(const InputGlowFrame& frame, Platform::Views::Size size, const Colors& colors,
                                       double pixelRatio);

    /// How many spot sprites have been made (for tests of the cache).
    [[nodiscard]] int spritesMade() const { return spritesMade_; }

private:
    using SpriteKey = std::tuple<double, double, QRgb, double>;
    const QImage& sprite(const InputGlowSpot& spot, const QColor& color, double pixelRatio);
    void drawTail(QPainter& painter, const InputGlowFrame& frame, const QColor& color, double pixelRatio);

    QImage group_;
    QImage tail_;
    std::map<SpriteKey, QImage> sprites_;
    int spritesMade_ = 0;
};

} // namespace RuvoDesignKit
