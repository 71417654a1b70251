/*
 * Makes soft glows as pictures: an ellipse's coverage is drawn small, blurred as floats, tinted,
 * then scaled up smoothly. blurredGlow is the way in and calls render only when its cache holds no
 * picture for the same five values. The margin from glowMargin sets both where the ellipse sits in
 * the picture and how much room the blur has to fade out, so it must keep pace with the kernel's
 * reach.
 */
#include <RuvoComponents/Cards/Widgets/CardGlow.hpp>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace RuvoComponents {

namespace {

/// The blur is worked out at a quarter of the size and scaled up: a blurred picture loses nothing by it.
constexpr int reduction = 4;

/// A blur radius spans two standard deviations.
double sigmaOf(double blurRadius) {
    return blurRadius / 2;
}

// Weights for the offsets from -reach to reach, offset 0 lying at index reach. Cutting off at
// three deviations matches glowMargin: a blur radius of 40 has a deviation of 20 and a margin of
// 60, which become 5 and 15 at the reduced size, so the reach is 15 and the kernel has 31 weights.
std::vector<float> gaussianKernel(double sigma) {
    const int reach = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int offset = -reach; offset <= reach; ++offset) {
        const double weight = std::exp(-(offset * offset) / (2 * sigma * sigma));
        kernel[static_cast<std::size_t>(offset + reach)] = static_cast<float>(weight);
        sum += weight;
    }
    // Scaled to add up to 1, so the blur spreads the coverage without raising or lowering its
    // total.
    for (auto& weight : kernel) {
        weight = static_cast<float>(weight / sum);
    }
    return kernel;
}

/// One pass of the separable blur over a coverage plane, along rows (`horizontal`) or columns.
std::vector<float> blurPass(const std::vector<float>& plane, int width, int height, const std::vector<float>& kernel,
                            bool horizontal) {
    const int reach = static_cast<int>(kernel.size() / 2);
    std::vector<float> out(plane.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int offset = -reach; offset <= reach; ++offset) {
                const int sx = horizontal ? x + offset : x;
                const int sy = horizontal ? y : y + offset;
                // Samples beyond the plane count as empty, like the margin around the ellipse.
                if (sx >= 0 && sx < width && sy >= 0 && sy < height) {
                    sum += plane[static_cast<std::size_t>(sy * width + sx)] *
                           kernel[static_cast<std::size_t>(offset + reach)];
                }
            }
            out[static_cast<std::size_t>(y * width + x)] = sum;
        }
    }
    return out;
}

QImage render(const QColor& color, double opacity, QSizeF size, double blurRadius) {
    const double margin = glowMargin(blurRadius);
    const QSizeF full(size.width() + 2 * margin, size.height() + 2 * margin);
    // Rounded up so that no edge is lost: a width of 100 with margins of 60 is 220 in full and 55
    // here.
    const int width = std::max(1, static_cast<int>(std::ceil(full.width() / reduction)));
    const int height = std::max(1, static_cast<int>(std::ceil(full.height() / reduction)));

    QImage mask(width, height, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(
            QRectF(margin / reduction, margin / reduction, size.width() / reduction, size.height() / reduction));
    }
    std::vector<float> plane(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            plane[static_cast<std::size_t>(y * width + x)] = line[x] / 255.0F;
        }
    }
    const auto kernel = gaussianKernel(sigmaOf(blurRadius) / reduction);
    // Rows and then columns equal one square kernel at less cost: with 31 weights, 62 products a
    // pixel instead of 961.
    plane = blurPass(blurPass(plane, width, height, kernel, true), width, height, kernel, false);

    QImage small(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double alpha =
                std::clamp(static_cast<double>(plane[static_cast<std::size_t>(y * width + x)]) * opacity, 0.0, 1.0);
            // The format stores premultiplied colour, so the channels are scaled by alpha before
            // they are written.
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), static_cast<int>(alpha * 255)));
        }
    }
    return small.scaled(static_cast<int>(std::ceil(full.width())), static_cast<int>(std::ceil(full.height())),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

double glowMargin(double blurRadius) {
    return 3 * sigmaOf(blurRadius);
}

const QImage& blurredGlow(const QColor& color, double opacity, QSizeF size, double blurRadius) {
    using Key = std::tuple<QRgb, double, double, double, double>;
    static std::map<Key, QImage> cache;
    const Key key{color.rgba(), opacity, size.width(), size.height(), blurRadius};
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(key, render(color, opacity, size, blurRadius)).first;
    }
    // A map's entries stay in place when others are added and none is erased here, so the
    // reference remains valid.
    return found->second;
}

} // namespace RuvoComponents
