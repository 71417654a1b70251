#pragma once

#include <RuvoFoundationExtensions/AsyncSequence.hpp>
#include <RuvoFoundationExtensions/Isolation.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace RuvoFoundationExtensions {

/// The actions of `observe`: one per element, and the optional ones for the end and for an error.
template <typename Element> struct ObserveActions {
    std::function<void(Element)> onElement;
    std::function<void()> onFinish;                  // none: nothing to run
    std::function<void(std::exception_ptr)> onError; // none: nothing to run
};

namespace detail {

/// Runs `action` on the main thread as a step of the calling task (its task-local values and cancellation are
/// current there) and waits for it to end. The wait does not end on cancellation: the action works on the task's
/// state, and the loop's next cancellation check stops the task once the action is done.
template <typename Action> void runOnMainToItsEnd(Action& action) {
    namespace pc = Platform::Concurrency;
    if (pc::MainActor::isCurrent()) {
        action();
        return;
    }
    struct Hop {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;        // guarded by mutex
        std::exception_ptr error; // guarded by mutex
    };
    auto hop = std::make_shared<Hop>();
    pc::MainActor::enqueue([hop, &action, context = pc::TaskContext::current()] {
        std::exception_ptr error;
        {
            pc::TaskContext::Scope scope(context);
            try {
                action();
            } catch (...) {
                error = std::current_exception();
            }
        }
        {
            std::lock_guard lock(hop->mutex);
            hop->done = true;
            hop->error = error;
        }
        hop->ended.notify_one();
    });
    std::unique_lock lock(hop->mutex);
    hop->ended.wait(lock, [&] { return hop->done; });
    if (hop->error) {
        std::rethrow_exception(hop->error);
    }
}

template <AsyncSequence Sequence, typename Run>
Platform::Concurrency::Task<void> observe(Sequence sequence, ObserveActions<AsyncSequenceElement<Sequence>> actions,
                                          Run run) {
    return Platform::Concurrency::Task<void>([sequence = std::move(sequence), actions = std::move(actions), run] {
        std::exception_ptr error;
        try {
            auto iterator = sequence.makeIterator();
            while (auto element = iterator.next()) {
                Platform::Concurrency::checkCancellation();
                run([&] { actions.onElement(std::move(*element)); });
            }
            if (actions.onFinish) {
                run([&] { actions.onFinish(); });
            }
            return;
        } catch (...) {
            error = std::current_exception();
        }
        if (actions.onError) {
            run([&] { actions.onError(error); });
        }
        std::rethrow_exception(error);
    });
}

} // namespace detail

/// Consumes a copy of `sequence` in an unstructured task (it sees the caller's task-local values): each element
/// goes to `onElement`, in order, one at a time, then the end to `onFinish`. Before handing over an element the
/// task checks for its cancellation. An error of the sequence or of an action goes to `onError`; the task then
/// ends with that error, or with the error `onError` throws. Returns the task's handle.
template <AsyncSequence Sequence>
Platform::Concurrency::Task<void>
observe(Sequence sequence, std::function<void(AsyncSequenceElement<Sequence>)> onElement,
        std::function<void()> onFinish, std::function<void(std::exception_ptr)> onError) {
    return detail::observe(std::move(sequence), {std::move(onElement), std::move(onFinish), std::move(onError)},
                           [](auto&& action) { action(); });
}

/// As `observe`, with every action run on the main thread. The task waits for each action to end, also when it is
/// cancelled meanwhile, so the actions still run one at a time and in order.
template <AsyncSequence Sequence>
Platform::Concurrency::Task<void>
observeOnMain(Sequence sequence, std::function<void(AsyncSequenceElement<Sequence>)> onElement,
              std::function<void()> onFinish, std::function<void(std::exception_ptr)> onError) {
    return detail::observe(std::move(sequence), {std::move(onElement), std::move(onFinish), std::move(onError)},
                           [](auto&& action) { detail::runOnMainToItsEnd(action); });
}

/// A stream fed by `task`, which runs in an unstructured task (with the caller's task-local values) and receives
/// the stream's continuation. When the consumer goes, the task is cancelled. The stream is not finished when
/// `task` returns: `task` finishes the continuation itself. `isolation` is accepted and not used.
template <typename T>
Platform::Concurrency::AsyncStream<T>
makeAsyncStream(Platform::Concurrency::BufferingPolicy bufferingPolicy, Isolation isolation,
                std::function<void(typename Platform::Concurrency::AsyncStream<T>::Continuation)> task) {
    (void)isolation;
    auto [stream, continuation] = Platform::Concurrency::AsyncStream<T>::makeStream(bufferingPolicy);
    Platform::Concurrency::Task<void> producer([continuation, task = std::move(task)] { task(continuation); });
    continuation.onTermination([producer](Platform::Concurrency::StreamTermination) { producer.cancel(); });
    return std::move(stream);
}

} // namespace RuvoFoundationExtensions
