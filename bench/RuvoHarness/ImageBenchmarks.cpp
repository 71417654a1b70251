/*
 * Times `ImageResizer::downscaledPNG` on a large generated JPEG, which is written to disk before
 * the timed loop starts.
 */
#include <RuvoHarness/Tools/ImageResizer.hpp>

#include <benchmark/benchmark.h>

#include <vips/vips.h>

#include <filesystem>
#include <string>

namespace {

using namespace RuvoHarness;

/// A 4000 × 3000 photo-like JPEG (noise, so the encoder has real work) in the temporary folder.
std::filesystem::path photo() {
    // The static initializer runs once, on the first call, so libvips is started and the file
    // written a single time even when the benchmark function is entered again.
    static const std::filesystem::path path = [] {
        (void)VIPS_INIT("RuvoHarnessBenchmarks");
        auto file = std::filesystem::temp_directory_path() / "ruvo-bench-photo.jpg";
        VipsImage* noise = nullptr;
        VipsImage* image = nullptr;
        vips_gaussnoise(&noise, 4000, 3000, "mean", 128.0, "sigma", 40.0, nullptr);
        vips_cast_uchar(noise, &image, nullptr);
        // The `.jpg` suffix makes libvips choose its JPEG writer.
        vips_image_write_to_file(image, file.c_str(), nullptr);
        g_object_unref(noise);
        g_object_unref(image);
        return file;
    }();
    return path;
}

void BM_DownscalePhotoToPNG(benchmark::State& state) {
    const auto url = Platform::Foundation::URL::fileURL(photo());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImageResizer::downscaledPNG(url, 1568));
    }
}
BENCHMARK(BM_DownscalePhotoToPNG)->Unit(benchmark::kMillisecond);

} // namespace
