#pragma once

#include <RuvoDesignKit/Attachments/AttachmentImageGeneration.hpp>

#include <Platform/Views/Size.hpp>

#include <QImage>

#include <expected>
#include <filesystem>
#include <optional>

namespace RuvoDesignKit {

/// `image` redrawn smoothly at `thumbnailSize(image's size, targetSize, keepAspectRatio)` in points, with no pixel
/// scale; a new size of exactly (0, 0) hands back `image` itself (the same shared data).
[[nodiscard]] QImage thumbnail(const QImage& image, Platform::Views::Size targetSize, bool keepAspectRatio);

/// The bitmap image in the file at `path` at the size `thumbnail` would give it, decoded straight at that size where
/// the format allows (a large JPEG is never decoded whole); none when it cannot be decoded.
[[nodiscard]] std::optional<QImage> decodedThumbnail(const std::filesystem::path& path,
                                                     Platform::Views::Size targetSize);

/// The first page of the PDF at `path` on white, fitted into `targetSize` and centred, in a premultiplied ARGB
/// bitmap of `targetSize` × `screenScale` pixels (truncated) whose device pixel ratio is `screenScale`, so its size in
/// points is `targetSize`. A pixel size that is not finite, under one pixel or over 16384 on a side cannot be made.
[[nodiscard]] std::expected<QImage, AttachmentGenerationError>
firstPDFPageThumbnail(const std::filesystem::path& path, Platform::Views::Size targetSize, double screenScale);

} // namespace RuvoDesignKit
