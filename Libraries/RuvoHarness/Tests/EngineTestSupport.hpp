#pragma once

#include <RuvoHarness/Engine/StreamEvent.hpp>
#include <RuvoHarness/Model/APIClient.hpp>
#include <RuvoHarness/Model/APIClientError.hpp>
#include <RuvoHarness/Model/ToolPermissionGate.hpp>
#include <RuvoHarness/Sessions/SessionBackend.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolInvocation.hpp>

#include <Platform/Concurrency/AsyncThrowingStream.hpp>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace RuvoHarness::Testing {

using EventStream = Platform::Concurrency::AsyncThrowingStream<StreamEvent>;

/// Named gates that a test opens; whoever passes one waits until it is open. Counts who is waiting where.
class Latches {
public:
    /// Waits until `name` is open.
    void pass(const std::string& name) {
        std::unique_lock lock(mutex_);
        arrived_.push_back(name);
        ++waiting_[name];
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_.contains(name); });
        --waiting_[name];
        changed_.notify_all();
    }
    void open(const std::string& name) {
        std::lock_guard lock(mutex_);
        open_.insert(name);
        changed_.notify_all();
    }
    /// Waits until `count` passers have arrived in all.
    void awaitArrivals(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrived_.size() >= count; });
    }
    [[nodiscard]] std::vector<std::string> arrived() const {
        std::lock_guard lock(mutex_);
        return arrived_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> open_;         // guarded by mutex_
    std::vector<std::string> arrived_;   // guarded by mutex_
    std::map<std::string, int> waiting_; // guarded by mutex_
};

struct ProviderFailure : std::runtime_error {
    ProviderFailure() : std::runtime_error("overloaded") {}
};

/// A provider error with its own seal kind.
class AuthenticationFailure final : public APIClientError {
public:
    [[nodiscard]] std::string description() const override { return "Invalid API key"; }
    [[nodiscard]] TurnSealBlock::FailureKind sealKind() const override {
        return TurnSealBlock::FailureKind::authentication;
    }
};

/// Answers each request with the next script: its events, then its end. A held script keeps its stream open until
/// the reader goes away or the turn is cancelled.
class ScriptedProvider final : public APIClient {
public:
    struct Script {
        std::vector<APIStreamEvent> events;
        std::exception_ptr failure;
        bool held = false;
    };

    /// `failure` ends the stream (none: a plain end); a `held` stream never ends by itself.
    void add(std::vector<APIStreamEvent> events, std::exception_ptr failure = nullptr, bool held = false) {
        std::lock_guard lock(mutex_);
        scripts_.push_back(Script{std::move(events), std::move(failure), held});
    }

    Platform::Concurrency::AsyncThrowingStream<APIStreamEvent> streamMessage(APIMessageRequest request) override {
        auto parts = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>::makeStream();
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        changed_.notify_all();
        if (scripts_.empty()) {
            parts.continuation.finish(std::make_exception_ptr(std::runtime_error("no script left")));
            return parts.stream;
        }
        Script script = std::move(scripts_.front());
        scripts_.pop_front();
        for (const auto& event : script.events) {
            parts.continuation.yield(event);
        }
        if (script.held) {
            held_.push_back(parts.continuation);
        } else {
            parts.continuation.finish(script.failure);
        }
        return parts.stream;
    }

    void awaitRequests(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return requests_.size() >= count; });
    }
    [[nodiscard]] std::vector<APIMessageRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Script> scripts_;                                                                 // guarded by mutex_
    std::vector<APIMessageRequest> requests_;                                                    // guarded by mutex_
    std::vector<Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>::Continuation> held_; // guarded by mutex_
};

struct PersistFailure : std::runtime_error {
    PersistFailure() : std::runtime_error("disk full") {}
};

/// Records the ids of every append; the calls numbered in `failing` (from 1) throw `PersistFailure` instead.
class RecordingBackend final : public SessionBackend {
public:
    explicit RecordingBackend(std::set<int> failing = {}) : failing_(std::move(failing)) {}

    void appendMessages(const std::vector<ConversationMessage>& messages, const std::string&) override {
        std::lock_guard lock(mutex_);
        ++calls_;
        changed_.notify_all();
        if (failing_.contains(calls_)) {
            throw PersistFailure();
        }
        std::vector<Platform::Foundation::UUID> ids;
        for (const auto& message : messages) {
            ids.push_back(message.messageID);
        }
        appended_.push_back(std::move(ids));
    }
    std::optional<SessionRecord> load(const std::string&) override { return std::nullopt; }
    std::vector<SessionListing> list() override { return {}; }
    void deleteSession(const std::string&) override {}

    void awaitCalls(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return calls_ >= count; });
    }
    [[nodiscard]] int calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    /// The ids of each successful append, in call order.
    [[nodiscard]] std::vector<std::vector<Platform::Foundation::UUID>> appended() const {
        std::lock_guard lock(mutex_);
        return appended_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::set<int> failing_;
    int calls_ = 0;                                                 // guarded by mutex_
    std::vector<std::vector<Platform::Foundation::UUID>> appended_; // guarded by mutex_
};

/// Allows every call except those of the named tools; remembers whom it was asked about.
class ListGate final : public ToolPermissionGate {
public:
    explicit ListGate(std::set<std::string> denied = {}, Latches* latches = nullptr)
        : denied_(std::move(denied)), latches_(latches) {}

    PermissionDecision decide(const ToolInvocation& invocation, const ToolExecutionContext&) override {
        const std::string name = invocation.tool->name();
        {
            std::lock_guard lock(mutex_);
            asked_.push_back(name);
        }
        if (latches_) {
            latches_->pass("gate " + name);
        }
        return denied_.contains(name) ? PermissionDecision::deny(PermissionDecision::Reason::deniedByUser)
                                      : PermissionDecision::allow(PermissionDecision::Reason::allowedByAutoMode);
    }
    [[nodiscard]] std::vector<std::string> asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    mutable std::mutex mutex_;
    std::set<std::string> denied_;
    Latches* latches_;
    std::vector<std::string> asked_; // guarded by mutex_
};

/// A tool whose execution is the given function; counts its runs.
class FunctionTool final : public BaseTool {
public:
    using Body = std::function<ToolOutcome(const JSONValue::Object&, const ToolExecutionContext&)>;

    FunctionTool(std::string name, Body body) : name_(std::move(name)), body_(std::move(body)) {}

    std::string name() const override { return name_; }
    std::string description() const override { return name_ + " things"; }
    JSONValue inputSchema() const override { return JSONValue::Object{{"type", "object"}}; }
    ToolOutcome execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const override {
        {
            std::lock_guard lock(mutex_);
            ++runs_;
        }
        return body_(arguments, context);
    }
    [[nodiscard]] int runs() const {
        std::lock_guard lock(mutex_);
        return runs_;
    }

private:
    std::string name_;
    Body body_;
    mutable std::mutex mutex_;
    mutable int runs_ = 0; // guarded by mutex_
};

/// Every event of a stream until it ends, and the error it ended with.
struct Collected {
    std::vector<StreamEvent> events;
    std::exception_ptr error;

    [[nodiscard]] std::vector<StreamEvent::Case> kinds() const {
        std::vector<StreamEvent::Case> kinds;
        for (const auto& event : events) {
            kinds.push_back(event.kind());
        }
        return kinds;
    }
};

/// Reads `stream` to its end; `onEvent` sees each event as it arrives.
inline Collected collect(const EventStream& stream, const std::function<void(const StreamEvent&)>& onEvent = {}) {
    Collected collected;
    auto iterator = stream.makeIterator();
    try {
        while (auto event = iterator.next()) {
            if (onEvent) {
                onEvent(*event);
            }
            collected.events.push_back(std::move(*event));
        }
    } catch (...) {
        collected.error = std::current_exception();
    }
    return collected;
}

} // namespace RuvoHarness::Testing
