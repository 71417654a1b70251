#include <RuvoHarness/Tools/ImageResizer.hpp>

#include <vips/vips.h>

#include <memory>
#include <mutex>

namespace RuvoHarness::ImageResizer {

namespace {

void startVips() {
    static std::once_flag started;
    std::call_once(started, [] {
        (void)VIPS_INIT("RuvoHarness");
        // Results are keyed by file name, so a cached one could outlive a change of the file.
        vips_cache_set_max(0);
    });
}

struct ImageRelease {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<VipsImage, ImageRelease>;

} // namespace

std::string Failure::description() const {
    return case_ == Case::notAnImage ? "The file is not a readable image." : "The image could not be re-encoded.";
}

std::optional<PixelDimensions> pixelDimensions(const Platform::Foundation::URL& file) {
    startVips();
    const std::string path = file.path();
    if (!vips_foreign_find_load(path.c_str())) {
        vips_error_clear();
        return std::nullopt;
    }
    Image image(vips_image_new_from_file(path.c_str(), nullptr));
    if (!image) {
        vips_error_clear();
        return std::nullopt;
    }
    return PixelDimensions{vips_image_get_width(image.get()), vips_image_get_height(image.get())};
}

DownscaledImage downscaledPNG(const Platform::Foundation::URL& file, std::int64_t maxPixelSize) {
    startVips();
    const std::string path = file.path();
    if (!vips_foreign_find_load(path.c_str())) {
        vips_error_clear();
        throw Failure(Failure::Case::notAnImage);
    }
    // The thumbnail decodes the image data itself (never an embedded preview), rotates by the stored orientation,
    // loads only the first page and, with `VIPS_SIZE_DOWN`, never enlarges.
    VipsImage* scaled = nullptr;
    const int limit = static_cast<int>(maxPixelSize);
    if (vips_thumbnail(path.c_str(), &scaled, limit, "height", limit, "size", VIPS_SIZE_DOWN, nullptr) != 0) {
        vips_error_clear();
        throw Failure(Failure::Case::notAnImage);
    }
    const Image image(scaled);
    void* buffer = nullptr;
    std::size_t length = 0;
    if (vips_pngsave_buffer(image.get(), &buffer, &length, nullptr) != 0) {
        vips_error_clear();
        throw Failure(Failure::Case::encodeFailed);
    }
    std::string png(static_cast<const char*>(buffer), length);
    g_free(buffer);
    return DownscaledImage{std::move(png),
                           PixelDimensions{vips_image_get_width(image.get()), vips_image_get_height(image.get())}};
}

} // namespace RuvoHarness::ImageResizer
