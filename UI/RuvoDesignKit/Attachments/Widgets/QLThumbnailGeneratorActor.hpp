#pragma once

#include <RuvoDesignKit/Attachments/AttachmentImageGeneration.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Views/Size.hpp>

#include <QImage>

#include <memory>

namespace Platform::Concurrency {
class SerialExecutor;
}

namespace RuvoDesignKit {

class IconThemeLookup;

/// The icon step: a file type's icon from the icon theme. Requests are built one at a time on the actor's serial
/// executor; a request still queued there needs the icon lookup, not the actor, so `icons` outlives the executor.
class QLThumbnailGeneratorActor {
public:
    /// The process's actor over `IconThemeLookup::shared()`, made on first use.
    [[nodiscard]] static QLThumbnailGeneratorActor& shared();

    QLThumbnailGeneratorActor(const IconThemeLookup& icons,
                              std::shared_ptr<Platform::Concurrency::SerialExecutor> executor);

    /// The icon of the file's type (by content and name: its icon name, then its generic icon name, then
    /// "application-x-generic") at the smallest theme size of at least `size` × `scale` pixels; the representation
    /// type is "icon". Throws `AttachmentThumbnailError`: "POSIX" with the errno when the file cannot be examined,
    /// "AttachmentIcon" 1 when no icon loads; `CancellationError` when the calling task is cancelled while waiting.
    [[nodiscard]] AttachmentIconRepresentation<QImage>
    generateThumbnail(const Platform::Foundation::URL& url, Platform::Views::Size size, double scale) const;

private:
    const IconThemeLookup& icons_;
    std::shared_ptr<Platform::Concurrency::SerialExecutor> executor_;
};

} // namespace RuvoDesignKit
