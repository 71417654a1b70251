#include <RuvoUIExtensions/FrameReaders/ScreenFrameReader.hpp>

#include <RuvoUIExtensions/Streams/AsyncSequence.hpp>
#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/AsyncStreamAlgorithms.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>

namespace RuvoUIExtensions {

using Platform::Concurrency::AsyncStream;
using Platform::Views::Binding;
using Platform::Views::Rect;

namespace {

struct Request {};

} // namespace

/// The requests of one consumer: a stream the debounce reads, counted on both sides so that a test can tell when
/// the debounce has dealt with every request sent.
struct ScreenFrameReader::Requests {
    Requests() : parts(AsyncStream<Request>::makeStream()) {}

    AsyncStream<Request>::Parts parts;
    mutable std::mutex mutex;
    mutable std::condition_variable_any changed;
    std::size_t sent = 0;  // guarded by mutex
    std::size_t dealt = 0; // guarded by mutex; requests the debounce had taken when it asked for the next one

    /// The stream as the debounce reads it: asking for the next request means the ones before are dealt with.
    static AsyncStream<Request> counted(const std::shared_ptr<Requests>& requests) {
        return AsyncStream<Request>::unfolding([requests, iterator = requests->parts.stream.makeIterator(),
                                                taken = std::size_t{0}]() mutable -> std::optional<Request> {
            {
                std::lock_guard lock(requests->mutex);
                requests->dealt = taken;
                requests->changed.notify_all();
            }
            auto next = iterator.next();
            if (next) {
                ++taken;
            }
            return next;
        });
    }
};

struct ScreenFrameReader::State {
    Binding<Rect> frame;
    Binding<std::optional<Display>> screen;
    Measure measure;
    std::shared_ptr<const Platform::Concurrency::Clock> clock;
    std::shared_ptr<Requests> requests;
    std::optional<Platform::Concurrency::Task<void>> updateTask;

    void update() const {
        const auto placement = measure();
        if (!placement) {
            return;
        }
        setNewValueIfChanged(placement->frame, frame);
        writeScreenIfChanged(screen, placement->screen);
    }

    void stop() {
        if (updateTask) {
            updateTask->cancel();
            updateTask.reset();
        }
        if (requests) {
            requests->parts.continuation.finish();
            requests.reset();
        }
    }
};

ScreenFrameReader::ScreenFrameReader(Binding<Rect> frame, Binding<std::optional<Display>> screen, Measure measure,
                                     std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : state_(std::make_shared<State>(
          State{std::move(frame), std::move(screen), std::move(measure), std::move(clock), nullptr, std::nullopt})) {}

ScreenFrameReader::~ScreenFrameReader() {
    state_->stop();
}

void ScreenFrameReader::windowChanged() {
    Platform::Concurrency::MainActor::assertIsolated("ScreenFrameReader::windowChanged");
    state_->update();
    state_->stop();
    auto requests = std::make_shared<Requests>();
    state_->requests = requests;
    auto debounced = Platform::Concurrency::debounce(Requests::counted(requests), debounceInterval, state_->clock);
    // The task holds the state weakly: a request that comes through after the reader went does nothing.
    auto handle = std::make_shared<const std::function<void(Request)>>([weak = std::weak_ptr<State>(state_)](Request) {
        if (auto state = weak.lock()) {
            state->update();
        }
    });
    state_->updateTask.emplace(
        [iterator = debounced.makeIterator(), handle]() mutable { forEachOnMainActor(iterator, handle); });
}

void ScreenFrameReader::requestUpdate() {
    const auto& requests = state_->requests;
    if (!requests) {
        return;
    }
    {
        std::lock_guard lock(requests->mutex);
        ++requests->sent;
    }
    requests->parts.continuation.yield(Request{});
}

void ScreenFrameReader::waitUntilRequestsTaken() const {
    const auto requests = state_->requests;
    if (!requests) {
        return;
    }
    std::unique_lock lock(requests->mutex);
    requests->changed.wait(lock, [&] { return requests->dealt == requests->sent; });
}

void writeScreenIfChanged(const Binding<std::optional<Display>>& binding, const std::optional<Display>& screen) {
    const auto held = binding.get();
    if (!held) {
        if (screen) {
            binding.set(screen);
        }
    } else if (!screen) {
        binding.set(std::nullopt);
    } else if (held->screenID != screen->screenID) {
        binding.set(screen);
    }
}

} // namespace RuvoUIExtensions
