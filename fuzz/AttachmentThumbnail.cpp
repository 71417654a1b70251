// Any bytes, written to a file, go to the direct render as an image file and as a PDF file, and through the
// generator's content-type test: each answers a picture or a failure, never a crash. A decoded picture has a size;
// a PDF page is exactly the target at the screen scale. Theme folder names parse to a pixel size in range or none.
#include "FuzzCheck.hpp"

#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageGenerator.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageRendering.hpp>
#include <RuvoDesignKit/Attachments/Widgets/IconThemeLookup.hpp>

#include <Platform/Foundation/URL.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path write(const char* extension, const std::uint8_t* data, std::size_t size) {
    const auto path =
        std::filesystem::temp_directory_path() / ("fuzz-attachment-" + std::to_string(::getpid()) + extension);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using RuvoDesignKit::AttachmentImageGenerator;
    const Platform::Views::Size target{60, 60};

    const auto image = write(".img", data, size);
    if (const auto decoded = RuvoDesignKit::decodedThumbnail(image, target)) {
        RUVO_FUZZ_CHECK(!decoded->isNull() && decoded->width() > 0 && decoded->height() > 0);
    }
    if (const auto rendered =
            AttachmentImageGenerator::shared().renderThumbnail(Platform::Foundation::URL::fileURL(image), target)) {
        RUVO_FUZZ_CHECK(!rendered->isNull());
    }
    std::filesystem::remove(image);

    const auto pdf = write(".pdf", data, size);
    if (const auto page = RuvoDesignKit::firstPDFPageThumbnail(pdf, target, 2)) {
        RUVO_FUZZ_CHECK(page->size() == QSize(120, 120) && page->devicePixelRatio() == 2.0);
    }
    std::filesystem::remove(pdf);

    const auto folder = RuvoFuzz::text(data, std::min<std::size_t>(size, 32));
    if (const auto pixels = RuvoDesignKit::IconThemeLookup::folderPixelSize(folder)) {
        RUVO_FUZZ_CHECK(*pixels >= 0 && *pixels <= 4096 * 16);
    }
    return 0;
}
