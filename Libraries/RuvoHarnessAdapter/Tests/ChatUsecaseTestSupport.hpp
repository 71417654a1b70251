/*
 * Replaces the model behind the chat use case with an engine that a test drives by hand. A submit
 * records the request, opens a stream and either plays the next queued script into it or leaves it
 * open for the test to fill through turn(). Scripts have to be queued before the message that
 * should use them is sent. A single mutex guards the recorded state, since the use case submits
 * from its turn's thread while the test reads. kindName shortens the resulting events to words for
 * sequence checks.
 */
#pragma once

#include <RuvoHarnessAdapter/Chat/ChatEngine.hpp>
#include <RuvoHarnessAdapter/Chat/RuvoHarnessChatUsecase.hpp>

#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoDomain/Chat/SystemMessageContent.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RuvoHarnessAdapterTests {

/// An engine whose turns the test feeds: each `submit` opens a stream that the test fills through `turn(i)`.
class FakeChatEngine final : public RuvoHarnessAdapter::ChatEngine {
public:
    using Continuation = EventStream::Continuation;

    // Registers the turn and takes at most one script, first in, first out. With no script queued
    // the stream stays open until the test or an interrupt finishes it.
    EventStream submit(RuvoHarness::MessageRequest request) override {
        auto [stream, continuation] = EventStream::makeStream();
        std::function<void(const Continuation&)> script;
        {
            const std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
            turns_.push_back(continuation);
            if (!scripts_.empty()) {
                script = std::move(scripts_.front());
                scripts_.pop_front();
            }
            // Wakes a test that waits in turn() for this submit.
            changed_.notify_all();
        }
        // Runs after the lock is released, because a script is test code and may call back into
        // this engine, whose methods take the same mutex. It runs before the stream is returned,
        // so its events are buffered in the stream.
        if (script) {
            script(continuation);
        }
        return std::move(stream);
    }
    void setMaxTurns(std::int64_t maxTurns) override {
        const std::lock_guard lock(mutex_);
        maxTurns_.push_back(maxTurns);
    }
    void interrupt(bool force) override {
        const std::lock_guard lock(mutex_);
        interrupts_.push_back(force);
        // Acts like an engine that stops its running turn: the latest stream gets an interrupted
        // event and then ends. Before the first submit the call is just recorded.
        if (!turns_.empty()) {
            (void)turns_.back().yield(RuvoHarness::StreamEvent::interrupted("Interrupted by user.", force));
            turns_.back().finish();
        }
    }
    std::vector<RuvoHarness::ConversationMessage> messages() const override { return {}; }
    RuvoHarness::Model currentModel() const override {
        return RuvoHarness::Model(RuvoHarness::ModelVendor::anthropic, "wire-model", 200000);
    }
    // Fixed numbers that tests can look for; the 1200 tokens turn up again in the turn's
    // telemetry.
    RuvoHarness::ContextWindowState contextState() override {
        RuvoHarness::ContextWindowState state;
        state.estimatedTokens = 1200;
        state.contextWindow = 200000;
        return state;
    }

    /// What the next turn's stream receives as soon as it is submitted.
    void script(std::function<void(const Continuation&)> body) {
        const std::lock_guard lock(mutex_);
        scripts_.push_back(std::move(body));
    }
    void script(std::vector<RuvoHarness::StreamEvent> events, std::exception_ptr error = nullptr) {
        // The script owns its events, so the caller's list may be gone by the time the turn
        // starts. A null error finishes the stream normally, any other one makes it fail after the
        // events.
        script([events = std::move(events), error](const Continuation& continuation) {
            for (const auto& event : events) {
                (void)continuation.yield(event);
            }
            continuation.finish(error);
        });
    }
    /// Waits for the `index`th submit.
    Continuation turn(std::size_t index) {
        std::unique_lock lock(mutex_);
        // The index counts from zero, so turn(0) returns after the first submit. There is no time
        // limit: a turn that does not reach the engine leaves the test waiting here.
        changed_.wait(lock, [&] { return turns_.size() > index; });
        return turns_[index];
    }
    std::vector<RuvoHarness::MessageRequest> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<bool> interrupts() const {
        const std::lock_guard lock(mutex_);
        return interrupts_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<RuvoHarness::MessageRequest> requests_;            // guarded by mutex_
    std::vector<Continuation> turns_;                              // guarded by mutex_
    std::deque<std::function<void(const Continuation&)>> scripts_; // guarded by mutex_
    std::vector<std::int64_t> maxTurns_;                           // guarded by mutex_
    std::vector<bool> interrupts_;                                 // guarded by mutex_
};

/// A short name for the kind of an event, for sequence checks.
inline std::string kindName(const RuvoDomain::TurnEvent& event) {
    using namespace RuvoDomain;
    // The order of the checks does not matter, as the variant holds one alternative at a time.
    // Kinds without a name here fall through to "other".
    const auto& value = event.kind().value();
    if (std::holds_alternative<TurnEvent::Kind::TurnStarted>(value))
        return "turnStarted";
    if (std::holds_alternative<TurnEvent::Kind::TurnCompleted>(value))
        return "turnCompleted";
    if (std::holds_alternative<TurnFailureReason>(value))
        return "turnFailed";
    if (std::holds_alternative<TurnEvent::Kind::AssistantTextStreamed>(value))
        return "streamed";
    if (std::holds_alternative<ReplySuggestion>(value))
        return "suggested";
    if (std::holds_alternative<ToolCallProgress>(value))
        return "tool";
    if (const auto* message = std::get_if<AnyChatMessage>(&value)) {
        // Goes by position in the message variant, so reordering its alternatives would change
        // these names. In case 2 the std::get throws if the position no longer holds a system
        // message.
        switch (message->value().index()) {
        case 0:
            return "user";
        case 2: {
            const auto& kind = std::get<ChatMessage<SystemMessageContent>>(message->value()).content().kind();
            // A system message that is not a cancellation counts as "turnFailure", whatever its
            // own kind is.
            return kind.kind() == SystemMessageContent::Kind::Case::cancelled ? "cancelled" : "turnFailure";
        }
        case 3:
            return "assistant";
        case 4:
            return "toolCallReply";
        default:
            return "message";
        }
    }
    return "other";
}

} // namespace RuvoHarnessAdapterTests
