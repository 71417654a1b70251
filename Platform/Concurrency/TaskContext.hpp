#pragma once

#include <memory>
#include <optional>
#include <stop_token>

namespace Platform::Concurrency {

namespace detail {

/// The program's cancellation, which `ProgramEnd::cancelAllTasks` requests.
[[nodiscard]] std::stop_token programEndToken() noexcept;

/// Cancellation of one task; when made with a parent's token, cancelling the parent cancels it too. One made
/// without a parent follows the program's cancellation.
class CancellationState {
public:
    CancellationState() : CancellationState(programEndToken()) {}
    explicit CancellationState(const std::stop_token& parent) { link_.emplace(parent, Forward{source_}); }
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;

    void cancel() { source_.request_stop(); }
    [[nodiscard]] bool isCancelled() const { return source_.stop_requested(); }
    [[nodiscard]] std::stop_token token() const { return source_.get_token(); }

private:
    struct Forward {
        std::stop_source target;
        void operator()() noexcept { target.request_stop(); }
    };
    std::stop_source source_;
    std::optional<std::stop_callback<Forward>> link_;
};

struct LocalBinding {
    const void* key;
    std::shared_ptr<const void> value;
    std::shared_ptr<const LocalBinding> next;
};

} // namespace detail

/// What a task carries: its cancellation state and its task-local values. Every thread has a current context;
/// a thread that runs no task has an empty one (never cancelled, no values bound).
class TaskContext {
public:
    /// The calling thread's current context.
    [[nodiscard]] static const TaskContext& current();
    /// For a child task: the same task-local values, cancelled together with this context's task.
    [[nodiscard]] TaskContext child() const;
    /// For an unstructured task: the same task-local values, a cancellation of its own.
    [[nodiscard]] TaskContext unstructured() const;
    /// For a detached task: nothing inherited.
    [[nodiscard]] static TaskContext detached();

    /// This context's task-local values with the cancellation of `owner`'s task.
    [[nodiscard]] TaskContext withCancellationOf(const TaskContext& owner) const {
        TaskContext result = *this;
        result.cancellation_ = owner.cancellation_;
        return result;
    }

    [[nodiscard]] bool isCancelled() const { return cancellation_ && cancellation_->isCancelled(); }
    /// Cancels the task this context belongs to, and with it every child linked to it. No effect on an empty context.
    void cancel() const {
        if (cancellation_) {
            cancellation_->cancel();
        }
    }
    /// The token waits use to wake on cancellation; one that never stops for an empty context.
    [[nodiscard]] std::stop_token cancellationToken() const {
        return cancellation_ ? cancellation_->token() : std::stop_token();
    }

    /// Makes a context the calling thread's current one until the scope ends.
    class Scope;

private:
    template <typename T> friend class TaskLocal;

    TaskContext withBinding(const void* key, std::shared_ptr<const void> value) const;
    [[nodiscard]] const void* lookup(const void* key) const;

    std::shared_ptr<detail::CancellationState> cancellation_;
    std::shared_ptr<const detail::LocalBinding> locals_;
};

class TaskContext::Scope {
public:
    explicit Scope(TaskContext context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    TaskContext context_;
    const TaskContext* previous_;
};

} // namespace Platform::Concurrency
