#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailLoader.hpp>

#include <RuvoLoggingCore/NeverDestroyed.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/MainActor.hpp>

#include <condition_variable>
#include <mutex>

namespace RuvoDesignKit {

using Platform::Concurrency::ConcurrentExecutor;
using Platform::Concurrency::MainActor;
using Platform::Concurrency::QualityOfService;
using Platform::Concurrency::Task;

namespace {

struct InFlight {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0; // guarded by mutex
};

InFlight& inFlight() {
    // Never destroyed: worker threads may still count down while static objects are destroyed.
    static RuvoLoggingCore::NeverDestroyed<InFlight> counter;
    return counter.value;
}

/// Counts one generation for `waitUntilIdle` for as long as it lives.
class InFlightToken {
public:
    InFlightToken() {
        const std::lock_guard lock(inFlight().mutex);
        ++inFlight().count;
    }
    ~InFlightToken() {
        const std::lock_guard lock(inFlight().mutex);
        if (--inFlight().count == 0) {
            inFlight().idle.notify_all();
        }
    }
    InFlightToken(const InFlightToken&) = delete;
    InFlightToken& operator=(const InFlightToken&) = delete;
};

} // namespace

struct AttachmentThumbnailLoader::Running {
    Task<void> task;
};

void AttachmentThumbnailLoader::waitUntilIdle() {
    std::unique_lock lock(inFlight().mutex);
    inFlight().idle.wait(lock, [] { return inFlight().count == 0; });
}

AttachmentThumbnailLoader::AttachmentThumbnailLoader(QObject& view, Platform::Foundation::URL url,
                                                     const AttachmentImageGenerator& generator, Apply apply,
                                                     Platform::Views::Size maxSize)
    : view_(&view), url_(std::move(url)), generator_(generator), apply_(std::move(apply)), maxSize_(maxSize) {}

AttachmentThumbnailLoader::~AttachmentThumbnailLoader() {
    cancel();
}

void AttachmentThumbnailLoader::start(double displayScale) {
    cancel();
    (void)AttachmentImageGenerator::primaryScreenScale(); // a reading on the main thread for the PDF step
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
                             deliver = std::move(deliver), token = std::make_shared<InFlightToken>()]() mutable {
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
