#pragma once

#include <Platform/Views/Size.hpp>

namespace RuvoDesignKit {

/// The size a picture of `imageSize` is redrawn at for `targetSize`, in points. Keeping the ratio, the larger of the
/// two scale factors is taken, so the picture covers the target and overflows it in one direction (the views crop
/// it); a picture smaller than the target in both directions keeps its size. Without keeping it, the target itself.
[[nodiscard]] Platform::Views::Size thumbnailSize(Platform::Views::Size imageSize, Platform::Views::Size targetSize,
                                                  bool keepAspectRatio);

/// Whether `size` is exactly (0, 0): the picture is then handed back as it is, not redrawn.
[[nodiscard]] constexpr bool keepsOriginalPicture(Platform::Views::Size size) {
    return size.width == 0 && size.height == 0;
}

/// The first PDF page fitted inside a target and centred in it: `scale` is the page's points per target point,
/// `origin` the page's top-left corner in target points.
struct PDFPagePlacement {
    double scale = 0;
    double originX = 0;
    double originY = 0;

    friend constexpr bool operator==(PDFPagePlacement, PDFPagePlacement) = default;
};
[[nodiscard]] PDFPagePlacement pdfPagePlacement(Platform::Views::Size mediaBox, Platform::Views::Size targetSize);

} // namespace RuvoDesignKit
