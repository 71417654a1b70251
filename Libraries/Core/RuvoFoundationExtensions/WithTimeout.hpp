#pragma once

#include <RuvoFoundationExtensions/Atomic.hpp>
#include <RuvoFoundationExtensions/OptionalGet.hpp>
#include <RuvoFoundationExtensions/ResultOperations.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskGroup.hpp>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace RuvoFoundationExtensions {

namespace detail {

/// The exactly-once hand-over of `withTimeout`: empty, holding the waiting continuation, or cancelled. A cancellation
/// that arrives before the continuation is stored leaves the box cancelled, so the store resumes at once.
template <typename T> class TimeoutHandOver {
public:
    using Continuation = Platform::Concurrency::CheckedContinuation<T>;

    /// Stores the continuation; false when the box was cancelled first (the caller then resumes it itself).
    [[nodiscard]] bool store(Continuation continuation) {
        bool stored = false;
        state_.mutate([&](State& state) {
            if (std::holds_alternative<std::monostate>(state)) {
                state = std::move(continuation);
                stored = true;
            }
        });
        return stored;
    }

    /// Takes the continuation out, if it is there.
    [[nodiscard]] std::optional<Continuation> take() {
        std::optional<Continuation> taken;
        state_.mutate([&](State& state) {
            if (auto* continuation = std::get_if<Continuation>(&state)) {
                taken = std::move(*continuation);
                state = std::monostate();
            }
        });
        return taken;
    }

    /// Marks the box cancelled and takes the continuation out, if it is there.
    [[nodiscard]] std::optional<Continuation> cancel() {
        std::optional<Continuation> taken;
        state_.mutate([&](State& state) {
            if (auto* continuation = std::get_if<Continuation>(&state)) {
                taken = std::move(*continuation);
            }
            state = Cancelled();
        });
        return taken;
    }

private:
    struct Cancelled {};
    using State = std::variant<std::monostate, Continuation, Cancelled>;
    Atomic<State> state_{State()};
};

} // namespace detail

/// Runs `operation` against a time limit of `seconds` on `clock` and returns its value or throws its error. Throws
/// `Platform::Concurrency::CancellationError` when the limit passes first or the calling task is cancelled (on entry
/// too: then the operation does not start). The call returns promptly even when the operation ignores cancellation:
/// the operation runs on, detached (without the caller's task-local values), and its late outcome is dropped, so
/// it must own what it captures. A limit of zero or less is already reached.
template <typename Operation>
auto withTimeout(double seconds, const Platform::Concurrency::Clock& clock, Operation operation)
    -> std::invoke_result_t<Operation&> {
    namespace pc = Platform::Concurrency;
    using T = std::invoke_result_t<Operation&>;

    pc::checkCancellation();
    auto handOver = std::make_shared<detail::TimeoutHandOver<T>>();
    return pc::withTaskGroup<T>([&](pc::TaskGroup<T>& group) -> T {
        group.addTask([handOver, operation = std::move(operation)]() mutable -> T {
            return pc::withTaskCancellationHandler(
                [&] {
                    return pc::withCheckedThrowingContinuation<T>([&](pc::CheckedContinuation<T> continuation) {
                        if (!handOver->store(continuation)) {
                            continuation.resumeThrowing(pc::CancellationError());
                            return;
                        }
                        pc::Task<void>::detached([handOver, operation = std::move(operation)]() mutable {
                            auto result = withResult(operation);
                            if (pc::isCancelled()) {
                                return;
                            }
                            if (auto continuation = handOver->take()) {
                                resume(*continuation, std::move(result));
                            }
                        });
                    });
                },
                [&]() noexcept {
                    if (auto continuation = handOver->cancel()) {
                        continuation->resumeThrowing(pc::CancellationError());
                    }
                });
        });
        group.addTask([&clock, seconds]() -> T {
            clock.sleepUntil(clock.now() + pc::Duration::seconds(seconds));
            throw pc::CancellationError();
        });
        auto first = get(group.nextResult());
        if (!first) {
            std::rethrow_exception(first.error()); // leaving the group cancels the other child and waits for it
        }
        group.cancelAll();
        if constexpr (!std::is_void_v<T>) {
            return std::move(*first);
        }
    });
}

} // namespace RuvoFoundationExtensions
