#pragma once

#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageGenerator.hpp>

#include <Platform/Foundation/URL.hpp>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace RuvoDesignKit {

/// The thumbnail task of an attachment view: started when the view shows, on the utility threads, with no hints
/// and at most 60 × 60 points whatever the view's size; cancelled when it hides. Its result, or none on any failure
/// (a cancellation too), is handed to `apply` on the main thread unless the view has gone or started anew.
class AttachmentThumbnailLoader {
public:
    using Apply = std::function<void(std::optional<AttachmentImageOutput>)>;

    /// `maxSize` is the attachment views' 60 × 60 unless a larger preview asks for more.
    AttachmentThumbnailLoader(QObject& view, Platform::Foundation::URL url, const AttachmentImageGenerator& generator,
                              Apply apply, Platform::Views::Size maxSize = {60, 60});
    ~AttachmentThumbnailLoader();
    AttachmentThumbnailLoader(const AttachmentThumbnailLoader&) = delete;
    AttachmentThumbnailLoader& operator=(const AttachmentThumbnailLoader&) = delete;

    /// Main thread.
    void start(double displayScale);
    void cancel();

    /// Waits until no generation started by any loader is still running (cancelled ones run to their end): for a
    /// program or test about to end, whose static objects those threads still read.
    static void waitUntilIdle();

private:
    struct Running;
    QPointer<QObject> view_;
    Platform::Foundation::URL url_;
    const AttachmentImageGenerator& generator_;
    Apply apply_;
    Platform::Views::Size maxSize_;
    unsigned generation_ = 0;
    std::unique_ptr<Running> running_;
};

} // namespace RuvoDesignKit
