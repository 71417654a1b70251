#pragma once

#include <RuvoDesignKit/Attachments/AttachmentImageSource.hpp>
#include <RuvoDesignKit/Attachments/AttachmentThumbnailError.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/Views/Size.hpp>

#include <cstdint>
#include <exception>
#include <expected>
#include <optional>
#include <string>

namespace RuvoDesignKit {

/// What the caller knows about the file. `isImage` skips the content-type test; other bits have no effect.
struct AttachmentImageHints {
    std::uint64_t rawValue = 0;

    static const AttachmentImageHints isImage;

    [[nodiscard]] constexpr bool contains(AttachmentImageHints member) const {
        return (rawValue & member.rawValue) == member.rawValue;
    }
    friend constexpr AttachmentImageHints operator|(AttachmentImageHints a, AttachmentImageHints b) {
        return {a.rawValue | b.rawValue};
    }
    friend constexpr bool operator==(AttachmentImageHints, AttachmentImageHints) = default;
};
inline constexpr AttachmentImageHints AttachmentImageHints::isImage{1};

/// Why the direct render gave no picture; never leaves the generator.
enum class AttachmentGenerationError {
    cancelled,
    couldNotOpenImage,
    couldNotGeneratePDFDocument,
    couldNotCreatePDFThumbnail
};

/// The icon step's answer: the picture and the type of representation it is.
template <typename Image> struct AttachmentIconRepresentation {
    Image image;
    std::string type;
};

/// The picture services the generator's rules run over; the view side answers them with its toolkit's images.
/// Every operation may be called from any thread at once.
template <typename Image> class AttachmentImagePort {
public:
    virtual ~AttachmentImagePort() = default;

    [[nodiscard]] virtual bool conformsToImage(const Platform::Foundation::URL& url) const = 0;
    [[nodiscard]] virtual bool conformsToPDF(const Platform::Foundation::URL& url) const = 0;
    /// The first page fitted into `targetSize`; `couldNotGeneratePDFDocument` when the document cannot be opened or
    /// has no page, `couldNotCreatePDFThumbnail` when the page cannot be drawn.
    [[nodiscard]] virtual std::expected<Image, AttachmentGenerationError>
    firstPDFPage(const Platform::Foundation::URL& url, Platform::Views::Size targetSize) const = 0;
    /// The bitmap image the file holds, decoded and redrawn at the size `thumbnailSize` gives for it and
    /// `targetSize` (keeping its ratio); none when it cannot be decoded.
    [[nodiscard]] virtual std::optional<Image> imageThumbnail(const Platform::Foundation::URL& url,
                                                              Platform::Views::Size targetSize) const = 0;
    /// The file's icon at `size` points and `scale` pixels per point; throws its failure, `CancellationError` when
    /// the calling task is cancelled while it waits.
    [[nodiscard]] virtual AttachmentIconRepresentation<Image> icon(const Platform::Foundation::URL& url,
                                                                   Platform::Views::Size size, double scale) const = 0;
};

/// The generator's logger: "attachment-image-generator" below the root logger, inheriting its destinations.
[[nodiscard]] const RuvoLoggingCore::Logger& attachmentImageGeneratorLogger();

/// The direct render: the first PDF page when the file is a PDF (tested first, so a PDF named an image is still a
/// PDF), otherwise the decoded image redrawn to cover `maxSize`. `cancelled` when the current task is.
template <typename Image>
[[nodiscard]] std::expected<Image, AttachmentGenerationError>
renderAttachmentThumbnail(const AttachmentImagePort<Image>& port, const Platform::Foundation::URL& url,
                          Platform::Views::Size maxSize) {
    if (Platform::Concurrency::isCancelled()) {
        return std::unexpected(AttachmentGenerationError::cancelled);
    }
    if (port.conformsToPDF(url)) {
        return port.firstPDFPage(url, maxSize);
    }
    auto image = port.imageThumbnail(url, maxSize);
    if (!image) {
        return std::unexpected(AttachmentGenerationError::couldNotOpenImage);
    }
    return std::move(*image);
}

/// A picture for the file at `url`: images and PDFs decoded directly (`imageThumbnail`), everything else, and what
/// cannot be decoded, through the icon step (`quickLook`). Blocks; run it in a task off the main thread. Throws
/// `CancellationError` when the task is cancelled, or the icon step's error, which is logged once.
template <typename Image>
[[nodiscard]] AttachmentImageOutputOf<Image>
generateAttachmentThumbnail(const AttachmentImagePort<Image>& port, const Platform::Foundation::URL& url,
                            AttachmentImageHints hints, Platform::Views::Size maxSize, double scale) {
    if (hints.contains(AttachmentImageHints::isImage) || port.conformsToImage(url) || port.conformsToPDF(url)) {
        auto rendered = renderAttachmentThumbnail(port, url, maxSize);
        if (rendered) {
            return {std::move(*rendered), AttachmentImageSource::imageThumbnail()};
        }
        if (rendered.error() == AttachmentGenerationError::cancelled) {
            throw Platform::Concurrency::CancellationError();
        }
    }
    Platform::Concurrency::checkCancellation();
    try {
        auto representation = port.icon(url, maxSize, scale);
        return {std::move(representation.image), AttachmentImageSource::quickLook(std::move(representation.type))};
    } catch (const Platform::Concurrency::CancellationError&) {
        throw Platform::Concurrency::CancellationError();
    } catch (...) {
        const auto error = std::current_exception();
        attachmentImageGeneratorLogger().log(RuvoLoggingCore::LogLevel::error,
                                             "Thumbnail failed: " + thumbnailErrorDomainAndCode(error));
        std::rethrow_exception(error);
    }
}

} // namespace RuvoDesignKit
