/*
 * Makes the bitmaps themselves, from an image in memory, an image file or the first page of a PDF.
 * The image functions take their size from `thumbnailSize` and round it to whole pixels. The PDF
 * function places the page in points with `pdfPagePlacement`, multiplies by the screen scale to
 * draw, and gives the canvas that ratio at the end. Files that cannot be read come back as an
 * empty optional or an error value.
 */
#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageRendering.hpp>

#include <RuvoDesignKit/Attachments/AttachmentThumbnailSize.hpp>

#include <poppler-qt6.h>

#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <mutex>

namespace RuvoDesignKit {
namespace {

constexpr double largestPixelSide = 16384;

// Rounds to the nearest pixel but keeps at least one: 120 × 0.3 becomes 120 × 1. Scaling to a zero
// side would give a null image.
QSize pixelSize(Platform::Views::Size size) {
    return {std::max(1, static_cast<int>(std::lround(size.width))),
            std::max(1, static_cast<int>(std::lround(size.height)))};
}

/// Poppler writes every complaint about a broken document to standard error; a thumbnail that fails falls back
/// silently.
void quietPoppler() {
    static std::once_flag once;
    // The error handler is global to the process, so concurrent renders must install it only once.
    std::call_once(once, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
}

} // namespace

QImage thumbnail(const QImage& image, Platform::Views::Size targetSize, bool keepAspectRatio) {
    // Measured in points: 120 pixels at ratio 2 count as 60.
    const QSizeF points = image.deviceIndependentSize();
    const auto size = thumbnailSize({points.width(), points.height()}, targetSize, keepAspectRatio);
    if (keepsOriginalPicture(size)) {
        return image;
    }
    // `thumbnailSize` has already settled the proportions; letting Qt keep the ratio again could
    // change the rounded size.
    QImage redrawn = image.scaled(pixelSize(size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A ratio carried over from the source would make the result smaller in points than its pixel
    // count.
    redrawn.setDevicePixelRatio(1);
    return redrawn;
}

std::optional<QImage> decodedThumbnail(const std::filesystem::path& path, Platform::Views::Size targetSize) {
    QImageReader reader(QString::fromStdString(path.string()));
    const QSize original = reader.size();
    // A format that cannot tell its size before decoding skips this block and is read whole below.
    if (original.isValid() && !original.isEmpty()) {
        const auto size = thumbnailSize({static_cast<double>(original.width()), static_cast<double>(original.height())},
                                        targetSize, true);
        const QSize scaled = pixelSize(size);
        // Only a picture that shrinks on both sides is scaled while decoding: 4000 × 3000 for 60 ×
        // 60 is read at 80 × 60.
        if (scaled.width() < original.width() && scaled.height() < original.height()) {
            reader.setScaledSize(scaled);
            reader.setQuality(100); // smooth rescaling in the decoders that offer a choice
            QImage image = reader.read();
            if (image.isNull()) {
                return std::nullopt;
            }
            // A decoder may return another size than requested; `thumbnail` then corrects it.
            return image.size() == scaled ? image : thumbnail(image, targetSize, true);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return thumbnail(image, targetSize, true);
}

std::expected<QImage, AttachmentGenerationError>
firstPDFPageThumbnail(const std::filesystem::path& path, Platform::Views::Size targetSize, double screenScale) {
    quietPoppler();
    const auto document = Poppler::Document::load(QString::fromStdString(path.string()));
    // A locked document needs a password before its pages can be read.
    if (!document || document->isLocked() || document->numPages() < 1) {
        return std::unexpected(AttachmentGenerationError::couldNotGeneratePDFDocument);
    }
    const auto page = document->page(0);
    if (!page) {
        return std::unexpected(AttachmentGenerationError::couldNotGeneratePDFDocument);
    }
    const double pixelWidth = targetSize.width * screenScale;
    const double pixelHeight = targetSize.height * screenScale;
    // The upper bound also keeps the casts to int below in range.
    const auto fits = [](double side) { return std::isfinite(side) && side >= 1 && side <= largestPixelSide; };
    const QSizeF box = page->pageSizeF();
    // Written as a negated `>` so that a NaN page side is rejected too.
    if (!fits(pixelWidth) || !fits(pixelHeight) || !(box.width() > 0) || !(box.height() > 0)) {
        return std::unexpected(AttachmentGenerationError::couldNotCreatePDFThumbnail);
    }
    QImage canvas(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight), QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        return std::unexpected(AttachmentGenerationError::couldNotCreatePDFThumbnail);
    }
    canvas.fill(Qt::white);
    const auto placement = pdfPagePlacement({box.width(), box.height()}, targetSize);
    // At 72 dots per inch one PDF point is one pixel. A 600 × 800 page for 60 × 60 at screen scale
    // 2 has placement scale 0.075, so it is drawn at 10.8 dots per inch as 90 × 120 pixels, 15
    // pixels from the left.
    const double dotsPerInch = 72.0 * placement.scale * screenScale;
    // The page's own pixel extent, so that rounding inside the renderer cannot add a column.
    const int pageWidth = static_cast<int>(std::lround(box.width() * placement.scale * screenScale));
    const int pageHeight = static_cast<int>(std::lround(box.height() * placement.scale * screenScale));
    const QImage rendered = page->renderToImage(dotsPerInch, dotsPerInch, 0, 0, pageWidth, pageHeight);
    if (rendered.isNull()) {
        return std::unexpected(AttachmentGenerationError::couldNotCreatePDFThumbnail);
    }
    {
        // The block ends the painter before the canvas is changed and returned.
        QPainter painter(&canvas);
        painter.drawImage(QPointF(placement.originX * screenScale, placement.originY * screenScale), rendered);
    }
    // Set only after drawing: with the ratio already in place, the painter would scale the pixel
    // offsets a second time.
    canvas.setDevicePixelRatio(screenScale);
    return canvas;
}

} // namespace RuvoDesignKit
