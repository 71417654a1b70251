#pragma once

#include <RuvoUIExtensions/Streams/AsyncSequence.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace RuvoUIExtensions {

/// What a shown view drives: one consumer from each appearance to the following disappearance. Main thread only.
class AsyncSequenceConsuming {
public:
    virtual ~AsyncSequenceConsuming() = default;
    virtual void appeared() = 0;
    virtual void disappeared() = 0;
};

/// Hands every element of a sequence to an action on the main thread for as long as the view that owns it is
/// shown. Each appearance iterates the sequence given at that moment with a new iterator, made at once (so a
/// broadcast delivers what is sent from the appearance on), on a task of its own; each element is checked for
/// cancellation, then handed to the action, which the task waits for. An error of the sequence ends the task
/// silently. Disappearing cancels the task: an element that arrives afterwards is dropped. Main thread only.
template <AsyncSequence Sequence> class AsyncSequenceConsumer final : public AsyncSequenceConsuming {
public:
    using Element = AsyncElementOf<Sequence>;
    using Action = std::function<void(Element)>;

    AsyncSequenceConsumer(Sequence sequence, Action action)
        : sequence_(std::move(sequence)), action_(std::make_shared<const Action>(std::move(action))) {}
    ~AsyncSequenceConsumer() override { disappeared(); }
    AsyncSequenceConsumer(const AsyncSequenceConsumer&) = delete;
    AsyncSequenceConsumer& operator=(const AsyncSequenceConsumer&) = delete;

    /// The sequence and action of the next appearance; a consumer already running keeps its own.
    void update(Sequence sequence, Action action) {
        sequence_ = std::move(sequence);
        action_ = std::make_shared<const Action>(std::move(action));
    }

    /// Starts consuming; a consumer still running from an earlier appearance is cancelled first.
    void appeared() override {
        Platform::Concurrency::MainActor::assertIsolated("AsyncSequenceConsumer::appeared");
        disappeared();
        task_.emplace([iterator = sequence_.makeIterator(), action = action_]() mutable {
            forEachOnMainActor(iterator, action);
        });
    }

    void disappeared() override {
        if (task_) {
            task_->cancel();
            task_.reset();
        }
    }

    /// The task of the current appearance, if any.
    [[nodiscard]] const std::optional<Platform::Concurrency::Task<void>>& task() const { return task_; }

private:
    Sequence sequence_;
    std::shared_ptr<const Action> action_;
    std::optional<Platform::Concurrency::Task<void>> task_;
};

} // namespace RuvoUIExtensions
