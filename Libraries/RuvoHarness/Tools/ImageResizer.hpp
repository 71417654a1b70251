#pragma once

#include <RuvoHarness/Model/ImageMetadata.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace RuvoHarness {

/// Reads image sizes and makes downscaled PNG copies, over libvips.
namespace ImageResizer {

/// Why an image could not be made into a PNG copy.
class Failure final : public Platform::Core::Error {
public:
    enum class Case { notAnImage, encodeFailed };

    explicit Failure(Case kind) : case_(kind) {}
    [[nodiscard]] Case kind() const { return case_; }
    /// "The file is not a readable image." or "The image could not be re-encoded."
    [[nodiscard]] std::string description() const override;

private:
    Case case_;
};

/// PNG bytes and the size of the image they hold.
struct DownscaledImage {
    std::string png;
    PixelDimensions dimensions;
};

/// The stored width and height of the file's first image; none when the file is not a readable image.
[[nodiscard]] std::optional<PixelDimensions> pixelDimensions(const Platform::Foundation::URL& file);

/// The first image (an animation's first frame), decoded from the full image with its stored orientation applied,
/// scaled down so that neither side exceeds `maxPixelSize` (never up), as PNG. Throws `Failure`.
[[nodiscard]] DownscaledImage downscaledPNG(const Platform::Foundation::URL& file, std::int64_t maxPixelSize);

} // namespace ImageResizer

} // namespace RuvoHarness
