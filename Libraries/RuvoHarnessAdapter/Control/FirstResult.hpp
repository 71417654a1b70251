#pragma once

#include <Platform/Concurrency/SpinWait.hpp>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace RuvoHarnessAdapter {

/// A cell in which the first delivered result wins: racing parties resolve it, one caller waits for it, and every
/// later result is dropped. Shared between tasks through `std::shared_ptr`, so a late resolver never outlives it.
template <typename Value> class FirstResult {
public:
    using Result = std::expected<Value, std::exception_ptr>;

    [[nodiscard]] static std::shared_ptr<FirstResult> make() { return std::make_shared<FirstResult>(); }

    FirstResult() = default;
    FirstResult(const FirstResult&) = delete;
    FirstResult& operator=(const FirstResult&) = delete;

    /// Only the first call has an effect; it wakes the waiting caller after the lock is released. Safe from any
    /// thread, also from a cancellation handler.
    void resolve(Result result) {
        {
            const std::lock_guard lock(mutex_);
            if (result_) {
                return;
            }
            result_ = std::move(result);
            isResolved_.store(true, std::memory_order_release);
        }
        resolved_.notify_all();
    }
    void resolve(Value value) { resolve(Result(std::move(value))); }
    void resolveThrowing(std::exception_ptr error) { resolve(Result(std::unexpect, std::move(error))); }

    /// Waits for the first result and returns its value or throws its error. The wait has no cancellation of its
    /// own: the callers' cancellation handlers resolve the box.
    [[nodiscard]] Value value() {
        // A quick resolver usually answers within microseconds: polling first spares both sides a sleep and a
        // wake-up.
        (void)Platform::Concurrency::spinUntil([&] { return isResolved_.load(std::memory_order_acquire); });
        std::unique_lock lock(mutex_);
        resolved_.wait(lock, [&] { return result_.has_value(); });
        if (!*result_) {
            std::rethrow_exception(result_->error());
        }
        return **result_;
    }

private:
    std::mutex mutex_;
    std::condition_variable resolved_;
    std::optional<Result> result_;         // guarded by mutex_; set once, never replaced
    std::atomic<bool> isResolved_ = false; // set with result_, polled without the lock
};

} // namespace RuvoHarnessAdapter
