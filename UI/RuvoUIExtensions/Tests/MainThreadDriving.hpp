#pragma once

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace RuvoUIExtensions::Testing {

/// Runs main-thread jobs as they come until `done` holds after one of them.
inline void runMainUntil(const std::function<bool()>& done) {
    Platform::Concurrency::MainRunLoop::main().runUntil(done);
}

/// Runs main-thread jobs until `task` has ended; a helper task wakes the loop once it has.
template <typename T> void runMainUntilFinished(const Platform::Concurrency::Task<T>& task) {
    Platform::Concurrency::Task<void> waker([task] {
        (void)task.result();
        Platform::Concurrency::MainActor::enqueue([] {});
    });
    runMainUntil([&] { return task.isFinished(); });
    // The helper is done too before the test goes on, and its job is gone from the queue.
    (void)waker.result();
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
}

/// Records every value an observed property changes to, and whether each change came on the main thread, until
/// the recorder goes.
template <typename T> class ChangeRecorder {
public:
    explicit ChangeRecorder(const Platform::Concurrency::Observed<T>& observed)
        : state_(std::make_shared<State>(State{&observed, {}, true, true})) {
        track(state_);
    }
    ~ChangeRecorder() { state_->listening = false; }
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    [[nodiscard]] const std::vector<T>& values() const { return state_->values; }
    [[nodiscard]] bool allOnMainThread() const { return state_->allOnMainThread; }

private:
    struct State {
        const Platform::Concurrency::Observed<T>* observed;
        std::vector<T> values;
        bool allOnMainThread;
        bool listening;
    };

    static void track(const std::shared_ptr<State>& state) {
        Platform::Concurrency::withObservationTracking(
            [&] { (void)state->observed->get(); },
            [state] {
                if (!state->listening) {
                    return;
                }
                state->allOnMainThread = state->allOnMainThread && Platform::Concurrency::MainActor::isCurrent();
                state->values.push_back(state->observed->get());
                track(state);
            });
    }

    std::shared_ptr<State> state_;
};

} // namespace RuvoUIExtensions::Testing
