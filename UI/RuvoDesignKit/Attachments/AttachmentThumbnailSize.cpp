/*
 * Plain size arithmetic for thumbnails, covering a target for pictures and fitting inside it for
 * PDF pages.
 */
#include <RuvoDesignKit/Attachments/AttachmentThumbnailSize.hpp>

#include <algorithm>

namespace RuvoDesignKit {

using Platform::Views::Size;

Size thumbnailSize(Size imageSize, Size targetSize, bool keepAspectRatio) {
    if (!keepAspectRatio) {
        return targetSize;
    }
    if (targetSize.width > imageSize.width && targetSize.height > imageSize.height) {
        return imageSize;
    }
    // A 400 × 200 picture for 60 × 60 takes max(0.15, 0.3) = 0.3 and becomes 120 × 60.
    const double ratio = std::max(targetSize.width / imageSize.width, targetSize.height / imageSize.height);
    return {imageSize.width * ratio, imageSize.height * ratio};
}

PDFPagePlacement pdfPagePlacement(Size mediaBox, Size targetSize) {
    const double ratio = std::min(targetSize.height / mediaBox.height, targetSize.width / mediaBox.width);
    // A 100 × 200 page in 60 × 60 gets scale 0.3 and origin (15, 0).
    return {ratio, (targetSize.width - mediaBox.width * ratio) * 0.5,
            (targetSize.height - mediaBox.height * ratio) * 0.5};
}

} // namespace RuvoDesignKit
