#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageGenerator.hpp>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <unistd.h>

#include <filesystem>

namespace {

using namespace RuvoDesignKit;

/// A 4000 × 3000 photograph-sized JPEG, made once per run.
const std::filesystem::path& largeJPEG() {
    static const std::filesystem::path path = [] {
        const auto file =
            std::filesystem::temp_directory_path() / ("attachment-bench-" + std::to_string(::getpid()) + ".jpg");
        QImage picture(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 4000, 3000);
        gradient.setColorAt(0, QColor(30, 90, 200));
        gradient.setColorAt(1, QColor(240, 200, 120));
        painter.fillRect(picture.rect(), gradient);
        for (int i = 0; i < 200; ++i) {
            painter.fillRect(QRect((i * 97) % 4000, (i * 61) % 3000, 120, 80), QColor((i * 37) % 255, 80, 140));
        }
        painter.end();
        picture.save(QString::fromStdString(file.string()), "JPEG", 90);
        return file;
    }();
    return path;
}

/// The chip's thumbnail of a large JPEG: content test, decode and redraw to cover 60 × 60.
void largeJPEGThumbnail(benchmark::State& state) {
    const auto url = Platform::Foundation::URL::fileURL(largeJPEG());
    const auto& generator = AttachmentImageGenerator::shared();
    for (auto _ : state) {
        const auto output = generator.generateThumbnail(url, {}, {60, 60}, 2);
        benchmark::DoNotOptimize(output.image.constBits());
    }
}
BENCHMARK(largeJPEGThumbnail)->Unit(benchmark::kMillisecond);

} // namespace
