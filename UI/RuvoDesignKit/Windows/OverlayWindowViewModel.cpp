#include <RuvoDesignKit/Windows/OverlayWindowViewModel.hpp>

#include <RuvoUIExtensions/Streams/AsyncSequence.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/AsyncStreamAlgorithms.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <optional>

namespace RuvoDesignKit {

using Platform::Concurrency::AsyncStream;
using Platform::Views::Rect;

struct OverlayWindowViewModel::State {
    OverlayWindowViewModel* owner = nullptr;
    Rect parentFrame;
    AsyncStream<Rect>::Parts frames = AsyncStream<Rect>::makeStream();
    std::optional<Platform::Concurrency::Task<void>> task;
};

OverlayWindowViewModel::OverlayWindowViewModel(std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : state_(std::make_shared<State>()) {
    state_->owner = this;
    auto debounced = Platform::Concurrency::debounce(Platform::Concurrency::removeDuplicates(state_->frames.stream),
                                                     debounceInterval, std::move(clock));
    // The task holds the state weakly: a value that comes through after the model went does nothing.
    auto handle = std::make_shared<const std::function<void(Rect)>>([weak = std::weak_ptr<State>(state_)](Rect) {
        const auto state = weak.lock();
        if (state && state->owner && state->owner->onDebouncedFrameChange) {
            auto callback = state->owner->onDebouncedFrameChange;
            callback();
        }
    });
    state_->frames.continuation.yield(Rect{});
    state_->task.emplace([iterator = debounced.makeIterator(), handle]() mutable {
        RuvoUIExtensions::forEachOnMainActor(iterator, handle);
    });
}

OverlayWindowViewModel::~OverlayWindowViewModel() {
    state_->owner = nullptr;
    state_->task->cancel();
    state_->frames.continuation.finish();
}

const Rect& OverlayWindowViewModel::parentFrame() const { return state_->parentFrame; }

void OverlayWindowViewModel::setParentFrame(Rect frame) {
    state_->parentFrame = frame;
    state_->frames.continuation.yield(frame);
}

} // namespace RuvoDesignKit
