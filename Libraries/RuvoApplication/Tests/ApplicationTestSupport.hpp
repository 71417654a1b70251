/*
 * Supplies the doubles and readers that the application tests share: recorders for telemetry and
 * log lines, a storage that fails on demand, a factory that keeps the use cases it made, and
 * readers for asynchronous streams. The doubles are filled from whatever thread the code under
 * test uses, so what they collect is guarded by a mutex and handed out as copies. Their waits
 * block the calling thread without a timeout. `StateReader` instead drives the main run loop while
 * it waits, so work queued for the main thread goes on.
 */
#pragma once

#include <RuvoApplication/Store/AssistantStore.hpp>
#include <RuvoApplication/Testing/RecordingChatApplicationService.hpp>

#include <RuvoDomain/Contracts/ChatUsecaseFactoryType.hpp>
#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>
#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>
#include <RuvoDomain/Testing/ScriptedChatUsecase.hpp>
#include <RuvoDomain/Tests/ChatTestSupport.hpp>

#include <RuvoLoggingCore/Logger.hpp>
#include <RuvoLoggingCore/LoggerDestination.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RuvoApplication::Testing {

using RuvoDomain::Chat;
using RuvoDomain::TurnEvent;
using Kind = TurnEvent::Kind;
using Operation = RecordingChatApplicationService::Operation;

/// The telemetry records reported, in order.
class RecordingReporter final : public RuvoDomain::AgentTelemetryReporting {
public:
    // Because of `noexcept`, an exception from the append, such as a failed allocation, would end
    // the process rather than reach the reporting code.
    void report(RuvoDomain::AgentTelemetryRecord record) noexcept override {
        const std::lock_guard lock(mutex_);
        records_.push_back(std::move(record));
    }
    [[nodiscard]] std::vector<RuvoDomain::AgentTelemetryRecord> records() const {
        const std::lock_guard lock(mutex_);
        // A copy, so the test can walk through it while further records arrive.
        return records_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<RuvoDomain::AgentTelemetryRecord> records_; // guarded by mutex_
};

/// The lines logged while a test runs.
class LogRecorder final : public RuvoLoggingCore::LoggerDestination {
public:
    // Owns its text, since the views given to `log` need not outlive that call.
    struct Line {
        std::string system;
        RuvoLoggingCore::LogLevel level;
        std::string message;
    };

    [[nodiscard]] std::string identifier() const override { return "recorder"; }
    [[nodiscard]] RuvoLoggingCore::LogLevel minimumLogLevel() const override {
        return RuvoLoggingCore::LogLevel::verbose;
    }
    void log(std::string_view system, RuvoLoggingCore::LogLevel level, std::string_view message) override {
        const std::lock_guard lock(mutex_);
        lines_.push_back({std::string(system), level, std::string(message)});
    }
    [[nodiscard]] std::vector<Line> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_; // guarded by mutex_
};

/// Routes the process-wide log lines to `recorder` for the test.
class LoggingTest : public ::testing::Test {
protected:
    // A fixture that derives from this one and overrides `SetUp` has to call this version, or
    // nothing reaches `recorder`.
    void SetUp() override { RuvoLoggingCore::Logger::bootstrap({recorder}); }
    // Runs after a failed assertion too, so a failing test also hands over the empty destination
    // list.
    void TearDown() override { RuvoLoggingCore::Logger::bootstrap({}); }

    // GoogleTest builds a new fixture for each test, so each one begins with an empty recorder,
    // and this initializer has run before `SetUp` uses it.
    std::shared_ptr<LogRecorder> recorder = std::make_shared<LogRecorder>();
};

/// An in-memory chat storage whose operations fail on demand.
class FailingStorage final : public RuvoDomain::AppStorageType {
public:
    // The operations that can be made to fail. The session methods and `allChats` are not among
    // them and go straight to `inner`.
    enum class Operation {
        createChat,
        deleteChat,
        loadAllChats,
        setActiveChat,
        loadActiveChatID,
        store,
        loadMessages,
        storeVote,
        loadVotes,
    };

    class Error : public Platform::Core::Error {
    public:
        [[nodiscard]] std::string description() const override { return "disk full"; }
    };

    // Holds for all later calls of `operation` until it is switched off with `false`; calls
    // already past their check are not affected.
    void fail(Operation operation, bool failing = true) {
        const std::lock_guard lock(mutex_);
        if (failing) {
            failing_.insert(operation);
        } else {
            failing_.erase(operation);
        }
    }
    /// How many times `operation` was called, failed or not.
    std::size_t calls(Operation operation) {
        const std::lock_guard lock(mutex_);
        // The subscript adds a zero entry for an operation not seen yet, which is why this method
        // is not const.
        return calls_[operation];
    }
    /// Blocks until `operation` was called `count` times, failed or not.
    void waitForCalls(Operation operation, std::size_t count) {
        std::unique_lock lock(mutex_);
        // `check` counts a call before the storage does its work, so a return from this wait shows
        // that the call began, not that its effect is in `inner`. After waiting for one
        // `deleteChat`, the chat may still be there for a moment.
        changed_.wait(lock, [&] { return calls_[operation] >= count; });
    }
    /// Blocks until `count` messages were offered to `store`, stored or not.
    void waitForStores(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return storeCalls_ >= count; });
    }

    Chat createChat(const RuvoDomain::Phantom<Chat, RuvoDomain::UUID>& chat) override {
        // The check comes before `inner` is touched, so a call that fails leaves the stored data
        // as it was. The other checked operations follow the same order.
        check(Operation::createChat);
        return inner.createChat(chat);
    }
    void deleteChat(const RuvoDomain::Phantom<Chat, RuvoDomain::UUID>& chat) override {
        check(Operation::deleteChat);
        inner.deleteChat(chat);
    }
    std::vector<Chat> loadAllChats() override {
        check(Operation::loadAllChats);
        return inner.loadAllChats();
    }
    void setActiveChat(const std::optional<RuvoDomain::Phantom<Chat, RuvoDomain::UUID>>& chat) override {
        check(Operation::setActiveChat);
        inner.setActiveChat(chat);
    }
    std::optional<RuvoDomain::Phantom<Chat, RuvoDomain::UUID>> loadActiveChatID() override {
        check(Operation::loadActiveChatID);
        return inner.loadActiveChatID();
    }
    /// Holds `then` until `readHistory`.
    void whenHistoryRead(std::function<void()> then) override {
        const std::lock_guard lock(mutex_);
        // Callbacks pile up, and one `readHistory` runs all of them in the order they came.
        whenRead_.push_back(std::move(then));
    }
    void readHistory() {
        std::vector<std::function<void()>> waiting;
        {
            const std::lock_guard lock(mutex_);
            // The list is emptied under the lock and run after its release. A callback may
            // therefore use this storage again, and one that registers another callback leaves it
            // for the next `readHistory`.
            waiting = std::exchange(whenRead_, {});
        }
        for (const auto& then : waiting) {
            then();
        }
    }
    void saveSession(const RuvoDomain::HarnessSession& session) override { inner.saveSession(session); }
    void appendSessionMessages(const std::vector<RuvoDomain::SessionMessage>& messages,
                               const RuvoDomain::Phantom<Chat, RuvoDomain::UUID>& chat,
                               Platform::Foundation::Date updatedAt) override {
        inner.appendSessionMessages(messages, chat, updatedAt);
    }
    std::optional<RuvoDomain::HarnessSession>
    loadSession(const RuvoDomain::Phantom<Chat, RuvoDomain::UUID>& chat) override {
        return inner.loadSession(chat);
    }
    std::vector<RuvoDomain::SessionListing> allChats() override { return inner.allChats(); }
    void store(const RuvoDomain::AnyChatMessage& message,
               const RuvoDomain::Phantom<Chat, RuvoDomain::UUID>& chat) override {
        bool failing = false;
        {
            // Unlike the operations that use `check`, this one writes to `inner` and counts under
            // a single lock. When `waitForStores` returns, the counted messages have already been
            // stored or refused.
            const std::lock_guard lock(mutex_);
            failing = failing_.contains(Operation::store);
            if (!failing) {
                inner.store(message, chat);
            }
            // Refused messages count as well, so a test can wait for an attempt that is meant to
            // fail.
            ++storeCalls_;
        }
        changed_.notify_all();
        // Thrown last, once the lock is released and the waiters are told; an earlier throw would
        // leave `waitForStores` asleep.
        if (failing) {
            throw Error();
        }
    }
    std::vector<RuvoDomain::AnyChatMessage>
    loadMessages(const RuvoDomain::Phantom<Chat, RuvoDomain::UUID>& chat) override {
        check(Operation::loadMessages);
        return inner.loadMessages(chat);
    }
    void storeVote(std::optional<RuvoDomain::ReplyVote> vote,
                   const RuvoDomain::Phantom<TurnEvent, RuvoDomain::UUID>& turn,
                   const RuvoDomain::Phantom<Chat, RuvoDomain::UUID>& chat) override {
        check(Operation::storeVote);
        inner.storeVote(vote, turn, chat);
    }
    Votes loadVotes(const RuvoDomain::Phantom<Chat, RuvoDomain::UUID>& chat) override {
        check(Operation::loadVotes);
        return inner.loadVotes(chat);
    }

    // Public so that a test can prepare or inspect the data directly, without being counted and
    // without meeting a configured failure.
    RuvoDomain::InMemoryAppStorage inner;

private:
    // Counts the call, wakes the waiters and then throws if the operation is set to fail. The
    // count precedes the throw so that `waitForCalls` sees failed calls. The lock ends with this
    // method, so the `inner` call that follows runs outside it.
    void check(Operation operation) {
        const std::lock_guard lock(mutex_);
        ++calls_[operation];
        changed_.notify_all();
        if (failing_.contains(operation)) {
            throw Error();
        }
    }

    std::mutex mutex_;
    // Serves waits on two different counts, so the notifications use `notify_all`; waking a single
    // waiter could pick one whose condition still fails and leave the other asleep.
    std::condition_variable changed_;
    std::set<Operation> failing_;                 // guarded by mutex_
    std::map<Operation, std::size_t> calls_;      // guarded by mutex_
    std::size_t storeCalls_ = 0;                  // guarded by mutex_
    std::vector<std::function<void()>> whenRead_; // guarded by mutex_
};

/// Makes scripted use cases and keeps every one it made, in order.
class ScriptedUsecaseFactory final : public RuvoDomain::ChatUsecaseFactoryType {
public:
    std::shared_ptr<RuvoDomain::ChatUsecaseType>
    makeUsecase(const RuvoDomain::Phantom<Chat, RuvoDomain::UUID>& chat) override {
        RuvoDomain::ScriptedChatUsecase::Configuration configuration;
        configuration.telemetrySessionID = telemetrySessionID;
        auto usecase = std::make_shared<RuvoDomain::ScriptedChatUsecase>(chat, configuration);
        {
            const std::lock_guard lock(mutex_);
            // The factory shares ownership, so a test can still drive or inspect a use case after
            // the code under test has let go of it.
            made_.push_back(usecase);
        }
        // Notified after the use case is in the list, so a test that returns from `waitForMade`
        // finds it in `made()`.
        changed_.notify_all();
        return usecase;
    }
    [[nodiscard]] std::vector<std::shared_ptr<RuvoDomain::ScriptedChatUsecase>> made() const {
        const std::lock_guard lock(mutex_);
        return made_;
    }
    /// Blocks until `count` use cases were made.
    void waitForMade(std::size_t count) const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return made_.size() >= count; });
    }

    // Copied into each use case as it is made, so a change reaches only later ones. `makeUsecase`
    // reads it without the lock; set it before other threads can ask for a use case.
    std::optional<RuvoDomain::TelemetrySessionID> telemetrySessionID;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<RuvoDomain::ScriptedChatUsecase>> made_; // guarded by mutex_
};

/// Reads one stream in a task of its own and keeps what arrives; `waitFor` blocks until a condition holds.
template <typename T> class StreamReader {
public:
    // Reading starts at once, in the constructor. `onElement`, if given, is called once per
    // element from the reading task, not from the test's thread.
    explicit StreamReader(Platform::Concurrency::AsyncStream<T> stream, std::function<void()> onElement = nullptr)
        : shared_(std::make_shared<Shared>()) {
        // The task holds the shared state by `shared_ptr` and captures no `this`, so it depends on
        // nothing in the reader object itself.
        task_.emplace([stream = std::move(stream), shared = shared_, onElement = std::move(onElement)] {
            auto iterator = stream.makeIterator();
            while (auto element = iterator.next()) {
                {
                    const std::lock_guard lock(shared->mutex);
                    // The element is stored before anyone is told, so a woken waiter and
                    // `onElement` both find it in the list.
                    shared->elements.push_back(*std::move(element));
                }
                shared->changed.notify_all();
                if (onElement) {
                    // Called with the lock released, so the callback may read the elements without
                    // deadlocking.
                    onElement();
                }
            }
        });
    }
    // Destruction blocks until the reading task has ended, so `onElement` is not called afterwards
    // and what it refers to may then go away.
    ~StreamReader() { stop(); }
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    /// Stops reading, which ends the stream, and waits for the reading task.
    void stop() {
        // Emptied by the first stop, so the destructor does nothing after an explicit `stop`. The
        // elements stay readable.
        if (task_) {
            task_->cancel();
            // Only the wait matters here; there is no value to use.
            static_cast<void>(task_->result());
            task_.reset();
        }
    }
    [[nodiscard]] std::vector<T> elements() const {
        const std::lock_guard lock(shared_->mutex);
        return shared_->elements;
    }
    /// Runs `body` on the elements so far, under the lock, without copying them.
    template <typename Body> decltype(auto) with(Body&& body) const {
        // `body` must not call the reader's other methods, as the mutex is not recursive. It
        // should return a value: `decltype(auto)` passes a reference on, and the lock is gone by
        // the time the caller uses it.
        const std::lock_guard lock(shared_->mutex);
        return body(std::as_const(shared_->elements));
    }
    // `condition` runs under the lock and must look only at the vector it is given. The calling
    // thread sleeps meanwhile, so on the main thread no queued main-thread job runs during this
    // wait.
    void waitFor(const std::function<bool(const std::vector<T>&)>& condition) const {
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait(lock, [&] { return condition(shared_->elements); });
    }
    void waitForCount(std::size_t count) const {
        waitFor([count](const std::vector<T>& elements) { return elements.size() >= count; });
    }

private:
    // Kept apart from the reader so that the task and the reader can own it together.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<T> elements; // guarded by mutex
    };
    std::shared_ptr<Shared> shared_;
    std::optional<Platform::Concurrency::Task<void>> task_;
};

/// Reads a store's state sequence while the test drives the main run loop.
class StateReader {
public:
    /// Each arriving state queues an empty main-thread job, so that `waitFor` on the main run loop looks again.
    explicit StateReader(AssistantStore& store)
        : reader_(store.state(), [] { Platform::Concurrency::MainActor::enqueue([] {}); }) {}

    /// Drives the main run loop until the last state received satisfies `condition`; returns it.
    AssistantState waitFor(const std::function<bool(const AssistantState&)>& condition) {
        // Only the newest state is tested, so `condition` should describe a state that lasts. If
        // texts "1" and "2" arrive between two looks, a wait for "1" misses it and goes on.
        Platform::Concurrency::MainRunLoop::main().runUntil([&] {
            return reader_.with([&](const auto& states) { return !states.empty() && condition(states.back()); });
        });
        // The lambda's deduced return type makes a copy, so no reference into the guarded vector
        // gets out.
        return reader_.with([](const auto& states) { return states.back(); });
    }
    /// Drives the main run loop until `count` states arrived.
    std::vector<AssistantState> waitForCount(std::size_t count) {
        Platform::Concurrency::MainRunLoop::main().runUntil(
            [&] { return reader_.with([&](const auto& states) { return states.size() >= count; }); });
        // Gives all states received so far, which may be more than `count`.
        return reader_.elements();
    }
    [[nodiscard]] std::vector<AssistantState> states() const { return reader_.elements(); }
    template <typename Body> decltype(auto) with(Body&& body) const { return reader_.with(std::forward<Body>(body)); }
    void stop() { reader_.stop(); }

private:
    StreamReader<AssistantState> reader_;
};

} // namespace RuvoApplication::Testing
