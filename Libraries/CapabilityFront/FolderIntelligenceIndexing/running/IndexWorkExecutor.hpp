#pragma once

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/QualityOfService.hpp>
#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// The one serial queue that runs every piece of index work, in submission order. Each item gets a cancellation
/// token that its work polls; `cancelPending()` cancels everything queued or running at once.
class IndexWorkExecutor {
public:
    /// The token of one work item; only the executor cancels it, and it stays cancelled.
    class Cancellation {
    public:
        [[nodiscard]] bool isCancelled() const {
            std::lock_guard guard(lock_);
            return cancelled_;
        }

    private:
        friend class IndexWorkExecutor;
        void cancel() {
            std::lock_guard guard(lock_);
            cancelled_ = true;
        }

        mutable std::mutex lock_;
        bool cancelled_ = false; // guarded by lock_
    };
    using Token = std::shared_ptr<Cancellation>;
    using Work = std::move_only_function<void(const Token&)>;

    IndexWorkExecutor(std::string label,
                      Platform::Concurrency::QualityOfService qos = Platform::Concurrency::QualityOfService::utility);

    /// Queues `work`; it runs only when its token is not cancelled by then. Returns the token at once.
    Token submit(Work work);

    /// Runs `body` on the queue and blocks the calling task until it has run, returning its value or rethrowing
    /// its error. A cancellation of the calling task before the work started ends the call at once with
    /// `CancellationError` (the work then never runs); once started, the caller gets the work's own result.
    template <typename Body> auto run(Body body) -> std::invoke_result_t<Body&, const Token&>;

    /// Marks every outstanding token cancelled and forgets them.
    void cancelPending();
    /// Blocks until every item submitted before the call has finished. Throws `ConcurrencyMisuseError` on the
    /// queue's own thread, where it would wait for itself.
    void waitUntilIdle();
    /// Tokens of items submitted and not finished yet.
    [[nodiscard]] std::size_t outstandingCount() const;

private:
    struct Outstanding {
        std::mutex lock;
        std::vector<Token> tokens; // guarded by lock
    };

    template <typename T> struct AwaitingCaller {
        std::mutex lock;
        std::optional<Platform::Concurrency::CheckedContinuation<T>> continuation; // guarded by lock
        bool isCancelled = false;                                                  // guarded by lock
        bool isRunning = false;                                                    // guarded by lock
    };

    Token makeToken();
    static void forget(const std::weak_ptr<Outstanding>& outstanding, const Token& token);

    std::shared_ptr<Outstanding> outstanding_;
    Platform::Concurrency::SerialExecutor queue_;
};

template <typename Body> auto IndexWorkExecutor::run(Body body) -> std::invoke_result_t<Body&, const Token&> {
    using T = std::invoke_result_t<Body&, const Token&>;
    using Result = std::expected<T, std::exception_ptr>;
    using namespace Platform::Concurrency;

    Token token = makeToken();
    auto caller = std::make_shared<AwaitingCaller<T>>();
    std::weak_ptr<Outstanding> outstanding = outstanding_;
    auto onCancel = [token, caller]() noexcept {
        token->cancel();
        std::optional<CheckedContinuation<T>> continuation;
        {
            std::lock_guard guard(caller->lock);
            caller->isCancelled = true;
            if (caller->isRunning) {
                return; // the caller waits for the work, which sees its token cancelled
            }
            continuation.swap(caller->continuation);
        }
        if (continuation) {
            continuation->resumeThrowing(CancellationError());
        }
    };
    return withTaskCancellationHandler(
        [&]() -> T {
            // The wait ends only when the caller is resumed: after the work started that is with its result, even
            // if the task is cancelled meanwhile, so the wait itself must not stop on cancellation.
            TaskContext::Scope steady(TaskContext::current().withCancellationOf(TaskContext::detached()));
            return withCheckedThrowingContinuation<T>([&](CheckedContinuation<T> continuation) {
                {
                    std::unique_lock guard(caller->lock);
                    if (caller->isCancelled) {
                        guard.unlock();
                        continuation.resumeThrowing(CancellationError());
                        forget(outstanding, token);
                        return;
                    }
                    caller->continuation = continuation;
                }
                queue_.enqueue([outstanding, token, caller, body = std::move(body)]() mutable {
                    bool started = false;
                    if (!token->isCancelled()) {
                        std::lock_guard guard(caller->lock);
                        if (caller->continuation) {
                            caller->isRunning = true;
                            started = true;
                        }
                    }
                    Result result = std::unexpected(std::make_exception_ptr(CancellationError()));
                    if (started) {
                        try {
                            if constexpr (std::is_void_v<T>) {
                                body(token);
                                result = Result();
                            } else {
                                result = Result(body(token));
                            }
                        } catch (...) {
                            result = std::unexpected(std::current_exception());
                        }
                    }
                    // Forgotten before the caller resumes, so that it never sees its own item still outstanding.
                    forget(outstanding, token);
                    std::optional<CheckedContinuation<T>> continuation;
                    {
                        std::lock_guard guard(caller->lock);
                        continuation.swap(caller->continuation);
                    }
                    if (continuation) {
                        continuation->resumeWith(std::move(result));
                    }
                });
            });
        },
        onCancel);
}

} // namespace CapabilityFront
