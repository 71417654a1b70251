#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailLoader.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/MainActor.hpp>

namespace RuvoDesignKit {

using Platform::Concurrency::ConcurrentExecutor;
using Platform::Concurrency::MainActor;
using Platform::Concurrency::QualityOfService;
using Platform::Concurrency::Task;

struct AttachmentThumbnailLoader::Running {
    Task<void> task;
};

AttachmentThumbnailLoader::AttachmentThumbnailLoader(QObject& view, Platform::Foundation::URL url,
                                                     const AttachmentImageGenerator& generator, Apply apply,
                                                     Platform::Views::Size maxSize)
    : view_(&view), url_(std::move(url)), generator_(generator), apply_(std::move(apply)), maxSize_(maxSize) {}

AttachmentThumbnailLoader::~AttachmentThumbnailLoader() {
    cancel();
}

void AttachmentThumbnailLoader::start(double displayScale) {
    cancel();
    const unsigned generation = ++generation_;
    // The job only carries the view's guard; the loader is reached through it on the main thread, where the view
    // (which owns the loader) is known to be alive.
    auto deliver = [view = view_, loader = this, generation](std::optional<AttachmentImageOutput> output) mutable {
        MainActor::enqueue([view = std::move(view), loader, generation, output = std::move(output)]() mutable {
            if (view && loader->generation_ == generation) {
                loader->apply_(std::move(output));
            }
        });
    };
    auto task = ConcurrentExecutor::shared(QualityOfService::utility)
                    .submit([url = url_, &generator = generator_, maxSize = maxSize_, displayScale,
                             deliver = std::move(deliver)]() mutable {
                        std::optional<AttachmentImageOutput> output;
                        try {
                            output = generator.generateThumbnail(url, {}, maxSize, displayScale);
                        } catch (...) {
                            // A picture that cannot be made in any way leaves the view's output absent.
                        }
                        deliver(std::move(output));
                    });
    running_ = std::make_unique<Running>(Running{std::move(task)});
}

void AttachmentThumbnailLoader::cancel() {
    if (running_) {
        running_->task.cancel();
        running_.reset();
    }
}

} // namespace RuvoDesignKit
