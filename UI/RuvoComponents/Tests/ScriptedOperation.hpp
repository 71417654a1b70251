#pragma once

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace RuvoComponents::Testing {

/// Waits for `task`, then runs what it posted to the main run loop.
inline void settle(const Platform::Concurrency::Task<>& task) {
    (void)task.result();
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
}

/// The result of a scripted operation that returns nothing.
struct Done {};

/// A storage operation whose calls block until the test answers them, one by one, in any order. A call wakes the
/// main run loop, so a test can `waitForCalls(n)` from the main thread.
template <typename Result, typename Argument = std::monostate> class ScriptedOperation {
public:
    struct Call {
        explicit Call(Argument argument) : argument(std::move(argument)) {}
        Argument argument;
        std::optional<Result> result; // guarded by the operation's mutex
        bool answered = false;        // guarded by the operation's mutex
        bool fails = false;           // guarded by the operation's mutex
        bool returned = false;        // guarded by the operation's mutex
    };

    Result operator()(Argument argument) {
        std::unique_lock lock(mutex_);
        calls_.push_back(std::make_shared<Call>(std::move(argument)));
        auto call = calls_.back();
        Platform::Concurrency::MainActor::enqueue([] {});
        changed_.wait(lock, [&] { return call->answered; });
        call->returned = true;
        if (call->fails) {
            throw std::runtime_error("scripted failure");
        }
        return std::move(*call->result);
    }

    [[nodiscard]] std::size_t callCount() {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    [[nodiscard]] Argument argument(std::size_t index) {
        std::lock_guard lock(mutex_);
        return calls_.at(index)->argument;
    }
    /// Runs the main run loop until `count` calls have arrived.
    void waitForCalls(std::size_t count) {
        Platform::Concurrency::MainRunLoop::main().runUntil([&] { return callCount() >= count; });
    }
    void succeed(std::size_t index, Result result) {
        std::lock_guard lock(mutex_);
        calls_.at(index)->result = std::move(result);
        calls_.at(index)->answered = true;
        changed_.notify_all();
    }
    void fail(std::size_t index) {
        std::lock_guard lock(mutex_);
        calls_.at(index)->fails = true;
        calls_.at(index)->answered = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Call>> calls_; // guarded by mutex_
};

} // namespace RuvoComponents::Testing
