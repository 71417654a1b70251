/*
 * Connects the shared generation rules to real picture sources. Both generating methods wrap this
 * generator in a temporary `Port`, through which the rules ask for type checks, decoded images,
 * PDF pages and icons. The pixel ratio for PDF pages comes from the `screenScale_` callback, by
 * default `primaryScreenScale`, which passes the main thread's last reading to other threads
 * through one atomic.
 */
#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageGenerator.hpp>

#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageRendering.hpp>
#include <RuvoDesignKit/Attachments/Widgets/QLThumbnailGeneratorActor.hpp>

#include <RuvoFoundationExtensions/URLExtensions.hpp>

#include <Platform/Foundation/UniformType.hpp>

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <atomic>

namespace RuvoDesignKit {

using Platform::Foundation::UniformType;
using Platform::Foundation::URL;
using Platform::Views::Size;

// Holds only a reference, so it must not outlive its generator; both callers create it for a
// single call.
class AttachmentImageGenerator::Port final : public AttachmentImagePort<QImage> {
public:
    explicit Port(const AttachmentImageGenerator& generator) : generator_(generator) {}

    bool conformsToImage(const URL& url) const override {
        return RuvoFoundationExtensions::isType(url, UniformType::image());
    }
    bool conformsToPDF(const URL& url) const override {
        return RuvoFoundationExtensions::isType(url, UniformType::pdf());
    }
    std::expected<QImage, AttachmentGenerationError> firstPDFPage(const URL& url, Size targetSize) const override {
        // The ratio is asked for anew for each page on the thread that renders, so a custom
        // callback must be callable off the main thread.
        return firstPDFPageThumbnail(url.filePath(), targetSize, generator_.screenScale_());
    }
    std::optional<QImage> imageThumbnail(const URL& url, Size targetSize) const override {
        // No screen ratio enters here: the target's points are taken as pixels, unlike in the PDF
        // step.
        return decodedThumbnail(url.filePath(), targetSize);
    }
    AttachmentIconRepresentation<QImage> icon(const URL& url, Size size, double scale) const override {
        return generator_.icons_.generateThumbnail(url, size, scale);
    }

private:
    const AttachmentImageGenerator& generator_;
};

const AttachmentImageGenerator& AttachmentImageGenerator::shared() {
    static const AttachmentImageGenerator generator(QLThumbnailGeneratorActor::shared());
    return generator;
}

// `icons` is kept by reference and must outlive the generator.
AttachmentImageGenerator::AttachmentImageGenerator(const QLThumbnailGeneratorActor& icons, ScreenScale screenScale)
    : icons_(icons), screenScale_(std::move(screenScale)) {}

AttachmentImageOutput AttachmentImageGenerator::generateThumbnail(const URL& url, Hints hints, Size maxSize,
                                                                  double scale) const {
    return generateAttachmentThumbnail(Port(*this), url, hints, maxSize, scale);
}

std::optional<QImage> AttachmentImageGenerator::renderThumbnail(const URL& url, Size maxSize) const {
    auto rendered = renderAttachmentThumbnail(Port(*this), url, maxSize);
    // The reason for a failure is dropped here; the caller sees only an empty optional.
    return rendered ? std::optional<QImage>(std::move(*rendered)) : std::nullopt;
}

namespace {

/// The primary screen's ratio as last read on the main thread; 0 before the first reading.
std::atomic<double>& knownScreenScale() {
    static std::atomic<double> scale{0};
    return scale;
}

} // namespace

double AttachmentImageGenerator::primaryScreenScale() {
    // The null test comes first because `qGuiApp->thread()` needs an application object.
    if (qGuiApp != nullptr && QThread::currentThread() == qGuiApp->thread()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double scale = screen ? screen->devicePixelRatio() : 2.0;
        // The 2.0 used without a screen is stored too, so other threads then get it like a real
        // reading.
        knownScreenScale().store(scale);
        return scale;
    }
    // Screens are the main thread's: elsewhere the last reading there stands, and no thread ever waits for it.
    const double known = knownScreenScale().load();
    return known > 0 ? known : 2.0;
}

} // namespace RuvoDesignKit
