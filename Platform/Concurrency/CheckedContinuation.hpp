#pragma once

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <condition_variable>
#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform::Concurrency {

namespace detail {

template <typename T> class ContinuationState {
public:
    using Result = std::expected<T, std::exception_ptr>;

    void resume(Result result) {
        {
            std::lock_guard lock(mutex_);
            if (resumed_) {
                throw ConcurrencyMisuseError("continuation resumed more than once");
            }
            resumed_ = true;
            result_ = std::move(result);
        }
        resumedSignal_.notify_all();
    }

    /// Resumes with a misuse error when the last handle goes unresumed, so the waiter does not hang.
    void abandon() {
        {
            std::lock_guard lock(mutex_);
            if (resumed_) {
                return;
            }
            resumed_ = true;
            result_ = std::unexpected(
                std::make_exception_ptr(ConcurrencyMisuseError("continuation dropped without being resumed")));
        }
        resumedSignal_.notify_all();
    }

    Result wait() {
        std::unique_lock lock(mutex_);
        if (!waitUnlessCancelled(resumedSignal_, lock, [&] { return result_.has_value(); })) {
            throw CancellationError();
        }
        return std::move(*result_);
    }

private:
    std::mutex mutex_;
    std::condition_variable_any resumedSignal_;
    bool resumed_ = false;         // guarded by mutex_
    std::optional<Result> result_; // guarded by mutex_
};

template <typename T> struct ContinuationOwner {
    explicit ContinuationOwner(std::shared_ptr<ContinuationState<T>> state) : state(std::move(state)) {}
    ~ContinuationOwner() { state->abandon(); }
    ContinuationOwner(const ContinuationOwner&) = delete;
    ContinuationOwner& operator=(const ContinuationOwner&) = delete;
    std::shared_ptr<ContinuationState<T>> state;
};

} // namespace detail

/// A one-shot hand-over of a value or an error to a waiting task. It must be resumed exactly once: a second resume
/// throws `ConcurrencyMisuseError`, and when every copy is dropped unresumed the waiter gets that error instead of
/// waiting for ever. Copies share the hand-over.
template <typename T> class CheckedContinuation {
public:
    using Result = std::expected<T, std::exception_ptr>;

    template <typename U = T>
    requires(!std::is_void_v<U>) void resume(U value) const { owner_->state->resume(Result(std::move(value))); }
    void resume() const requires std::is_void_v<T> { owner_->state->resume(Result()); }
    void resumeThrowing(std::exception_ptr error) const { owner_->state->resume(std::unexpected(std::move(error))); }
    template <typename E>
    requires std::derived_from<E, std::exception>
    void resumeThrowing(E error) const { resumeThrowing(std::make_exception_ptr(std::move(error))); }
    void resumeWith(Result result) const { owner_->state->resume(std::move(result)); }

private:
    template <typename U, typename Body> friend U withCheckedThrowingContinuation(Body&& body);

    explicit CheckedContinuation(std::shared_ptr<detail::ContinuationState<T>> state)
        : owner_(std::make_shared<detail::ContinuationOwner<T>>(std::move(state))) {}

    std::shared_ptr<detail::ContinuationOwner<T>> owner_;
};

/// Calls `body` with a continuation, on the calling thread, then waits until the continuation is resumed and
/// returns its value or throws its error. A cancellation of the waiting task ends the wait with
/// `CancellationError`; the continuation may still be resumed afterwards, and that outcome is dropped.
template <typename T, typename Body> T withCheckedThrowingContinuation(Body&& body) {
    auto state = std::make_shared<detail::ContinuationState<T>>();
    std::invoke(std::forward<Body>(body), CheckedContinuation<T>(state));
    auto result = state->wait();
    if (!result) {
        std::rethrow_exception(result.error());
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*result);
    }
}

} // namespace Platform::Concurrency
