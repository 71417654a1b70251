#pragma once

#include <RuvoApplication/Store/AssistantState.hpp>
#include <RuvoApplication/Store/AssistantStore.hpp>

#include <DXRedux/StoreType.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Observation.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace RuvoModule::TestSupport {

/// A store that records what is dispatched to it and publishes the states a test gives it: each new state stream
/// starts with the current state, as the real store's does.
class RecordingAssistantStore final : public DXRedux::StoreType<RuvoApplication::AssistantState> {
public:
    using State = RuvoApplication::AssistantState;
    using DXRedux::StoreType<State>::dispatch;

    void dispatch(DXRedux::Action action) override {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
    }
    [[nodiscard]] State getState() const override {
        std::lock_guard lock(mutex_);
        return current_;
    }
    [[nodiscard]] Platform::Concurrency::AsyncStream<State> state() override {
        auto [stream, continuation] = Platform::Concurrency::AsyncStream<State>::makeStream();
        std::lock_guard lock(mutex_);
        continuation.yield(current_);
        continuation.onTermination([ended = ended_](Platform::Concurrency::StreamTermination) { ++*ended; });
        continuations_.push_back(std::move(continuation));
        ++subscriptions_;
        return std::move(stream);
    }

    void publish(State state) {
        std::lock_guard lock(mutex_);
        current_ = state;
        for (auto& continuation : continuations_) {
            continuation.yield(state);
        }
    }
    [[nodiscard]] int subscriptions() const {
        std::lock_guard lock(mutex_);
        return subscriptions_;
    }
    /// Every state stream handed out has been let go by its reader.
    [[nodiscard]] bool isUnsubscribed() const {
        std::lock_guard lock(mutex_);
        return *ended_ == subscriptions_;
    }

    /// The dispatched actions of type `A`, in order.
    template <typename A> [[nodiscard]] std::vector<A> actions() const {
        std::lock_guard lock(mutex_);
        std::vector<A> found;
        for (const auto& action : actions_) {
            if (const auto* typed = DXRedux::actionAs<A>(*action)) {
                found.push_back(*typed);
            }
        }
        return found;
    }
    [[nodiscard]] std::size_t actionCount() const {
        std::lock_guard lock(mutex_);
        return actions_.size();
    }

private:
    mutable std::mutex mutex_;
    State current_;                                                                      // guarded by mutex_
    std::vector<DXRedux::Action> actions_;                                               // guarded by mutex_
    std::vector<Platform::Concurrency::AsyncStream<State>::Continuation> continuations_; // guarded by mutex_
    int subscriptions_ = 0;                                                              // guarded by mutex_
    std::shared_ptr<std::atomic<int>> ended_ = std::make_shared<std::atomic<int>>(0);
};

/// The application store over a recording one. Whatever followed the store must be gone before it: it then waits
/// (30 s at most) until their subscriptions have wound down, so that no task reaches the main thread after the test.
struct StoreFixture {
    StoreFixture() = default;
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;
    ~StoreFixture() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!recording->isUnsubscribed() && std::chrono::steady_clock::now() < deadline) {
            Platform::Concurrency::MainRunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    }

    std::shared_ptr<RecordingAssistantStore> recording = std::make_shared<RecordingAssistantStore>();
    std::shared_ptr<RuvoApplication::AssistantStore> store =
        std::make_shared<RuvoApplication::AssistantStore>(recording);

    /// Runs the main thread's jobs until `done` holds.
    static void runUntil(const std::function<bool()>& done) {
        Platform::Concurrency::MainRunLoop::main().runUntil(done);
    }
};

/// Counts the changes of what `read` observes, tracking again after each one; stops counting when destroyed.
class ChangeCounter {
public:
    explicit ChangeCounter(std::function<void()> read) : shared_(std::make_shared<Shared>(std::move(read))) {
        track(shared_);
    }
    ~ChangeCounter() { shared_->alive = false; }
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;
    [[nodiscard]] int count() const { return shared_->count; }

private:
    struct Shared {
        explicit Shared(std::function<void()> read) : read(std::move(read)) {}
        std::function<void()> read;
        int count = 0;
        bool alive = true;
    };
    static void track(const std::shared_ptr<Shared>& shared) {
        Platform::Concurrency::withObservationTracking(shared->read, [shared] {
            if (shared->alive) {
                ++shared->count;
                track(shared);
            }
        });
    }
    std::shared_ptr<Shared> shared_;
};

} // namespace RuvoModule::TestSupport
