#pragma once

#include <RuvoDesignKit/Attachments/AttachmentImageGeneration.hpp>
#include <RuvoDesignKit/Attachments/AttachmentImageSource.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Views/Size.hpp>

#include <QImage>

#include <functional>
#include <optional>

namespace RuvoDesignKit {

class QLThumbnailGeneratorActor;

/// A thumbnail as the views draw it: the picture (a shared image handle) and where it came from.
using AttachmentImageOutput = AttachmentImageOutputOf<QImage>;

/// Pictures for attachment views: images and first PDF pages decoded from the file, otherwise the file type's icon.
/// Nothing is cached. Keeps no state of its own, so any number of calls may run at once.
class AttachmentImageGenerator {
public:
    using Hints = AttachmentImageHints;
    /// The device pixel ratio PDF pages are drawn at.
    using ScreenScale = std::function<double()>;

    /// The process's generator over `QLThumbnailGeneratorActor::shared()` and the primary screen.
    [[nodiscard]] static const AttachmentImageGenerator& shared();

    explicit AttachmentImageGenerator(const QLThumbnailGeneratorActor& icons,
                                      ScreenScale screenScale = primaryScreenScale);

    /// The picture for the file at `url` by the generator's rules (`generateAttachmentThumbnail`). Blocks: call it
    /// in a task off the main thread. Throws `CancellationError` when the task is cancelled, or the icon step's error.
    [[nodiscard]] AttachmentImageOutput generateThumbnail(const Platform::Foundation::URL& url, Hints hints,
                                                          Platform::Views::Size maxSize, double scale) const;
    /// The direct render alone; none when the file cannot be decoded (or the task is cancelled).
    [[nodiscard]] std::optional<QImage> renderThumbnail(const Platform::Foundation::URL& url,
                                                        Platform::Views::Size maxSize) const;

    /// The primary screen's device pixel ratio: read on the main thread (and kept), elsewhere the last ratio read
    /// there; 2.0 without a screen or before any reading.
    [[nodiscard]] static double primaryScreenScale();

private:
    class Port;
    const QLThumbnailGeneratorActor& icons_;
    ScreenScale screenScale_;
};

} // namespace RuvoDesignKit
