#pragma once

#include <Platform/Concurrency/SpareThreads.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Platform::Concurrency {

/// Child tasks that run at once (or, with a width, as soon as a slot frees), whose results are taken in the order
/// they finish. The group is a scope: it waits for every child before it goes, and when it goes because of an
/// error it cancels them first. A normal return does not cancel: children still running finish their work, so a
/// body may add children and leave the waiting to the group; a body that no longer needs them calls `cancelAll()`.
/// Children see the task-local values bound where they were added and are cancelled when the group is cancelled or
/// the task that opened the group is. Usually opened with `withTaskGroup`.
template <typename T> class TaskGroup {
public:
    /// What `next()` hands out: the child's value, or `std::monostate` for a group of `void` children.
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Result = std::expected<Value, std::exception_ptr>;

    /// `width` bounds how many children run at once; none means no bound.
    explicit TaskGroup(std::optional<std::size_t> width = std::nullopt)
        : state_(std::make_shared<State>(std::max<std::size_t>(1, width.value_or(SIZE_MAX)))),
          uncaughtOnEntry_(std::uncaught_exceptions()) {}

    /// Waits for every child; when leaving by an error, cancels them first. Results not taken are dropped.
    ~TaskGroup() {
        if (std::uncaught_exceptions() > uncaughtOnEntry_) {
            cancelAll();
        }
        while (nextResult()) {
        }
    }

    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    /// Adds a child. It starts at once unless the group's width is taken, then when a running child ends. A child
    /// added to a cancelled group still runs, and finds itself cancelled.
    template <typename Body> void addTask(Body&& body) {
        Job job{std::move_only_function<T()>(std::forward<Body>(body)), TaskContext::current()};
        bool startRunner = false;
        {
            std::lock_guard lock(state_->mutex);
            state_->queued.push_back(std::move(job));
            if (state_->running < state_->width) {
                ++state_->running;
                startRunner = true;
            }
        }
        if (startRunner) {
            detail::runOnSpareThread([state = state_] { runQueued(*state); });
        }
    }

    /// Adds a child unless the group is cancelled; returns whether it was added.
    template <typename Body> bool addTaskUnlessCancelled(Body&& body) {
        if (isCancelled()) {
            return false;
        }
        addTask(std::forward<Body>(body));
        return true;
    }

    /// The next child to finish: its value, or its error rethrown; nothing when no child is left to wait for.
    /// Waits for a running child to its end (a cancelled group's children are cancelled).
    std::optional<Value> next() {
        auto result = nextResult();
        if (!result) {
            return std::nullopt;
        }
        if (!*result) {
            std::rethrow_exception(result->error());
        }
        return std::move(**result);
    }

    /// As `next()`, with a child's error as a value.
    std::optional<Result> nextResult() {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [&] { return !state_->finished.empty() || state_->idle(); });
        if (state_->finished.empty()) {
            return std::nullopt;
        }
        Result result = std::move(state_->finished.front());
        state_->finished.pop_front();
        return result;
    }

    /// Waits for every child and drops their results; rethrows the first error met among them.
    void waitForAll() {
        std::exception_ptr first;
        while (auto result = nextResult()) {
            if (!*result && !first) {
                first = result->error();
            }
        }
        if (first) {
            std::rethrow_exception(first);
        }
    }

    void cancelAll() noexcept { state_->context.cancel(); }
    [[nodiscard]] bool isCancelled() const { return state_->context.isCancelled(); }
    /// True when no child is queued, running or waiting to be taken with `next()`.
    [[nodiscard]] bool isEmpty() const {
        std::lock_guard lock(state_->mutex);
        return state_->finished.empty() && state_->idle();
    }

private:
    struct Job {
        std::move_only_function<T()> body;
        TaskContext spawner; // supplies the task-local values
    };

    struct State {
        explicit State(std::size_t width) : width(width), context(TaskContext::current().child()) {}

        [[nodiscard]] bool idle() const { return running == 0 && queued.empty(); }

        const std::size_t width;
        const TaskContext context; // the children's cancellation
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Job> queued;      // guarded by mutex
        std::size_t running = 0;     // guarded by mutex: threads that run children
        std::deque<Result> finished; // guarded by mutex, in finishing order
    };

    // One thread runs children one after another while any are queued, so a group of width N uses N threads.
    static void runQueued(State& state) {
        std::unique_lock lock(state.mutex);
        while (!state.queued.empty()) {
            Job job = std::move(state.queued.front());
            state.queued.pop_front();
            lock.unlock();
            std::optional<Result> result;
            {
                TaskContext::Scope scope(job.spawner.withCancellationOf(state.context));
                auto body = std::move(job.body);
                job = Job{};
                try {
                    if constexpr (std::is_void_v<T>) {
                        body();
                        result.emplace();
                    } else {
                        result.emplace(body());
                    }
                } catch (...) {
                    result.emplace(std::unexpected(std::current_exception()));
                }
            }
            lock.lock();
            state.finished.push_back(std::move(*result));
            state.changed.notify_all();
        }
        --state.running;
        state.changed.notify_all();
    }

    std::shared_ptr<State> state_;
    int uncaughtOnEntry_;
};

/// Opens a group of children returning `T`, runs `body(group)` and returns its result once every child has ended
/// (children still running when `body` returns are waited for, not cancelled). When `body` throws, the children are
/// cancelled, waited for, and the error passed on. Results `body` did not take
/// are dropped. `width` bounds how many children run at once.
template <typename T, typename Body>
decltype(auto) withTaskGroup(Body&& body, std::optional<std::size_t> width = std::nullopt) {
    TaskGroup<T> group(width);
    return std::invoke(std::forward<Body>(body), group);
}

} // namespace Platform::Concurrency
