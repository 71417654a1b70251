#pragma once

#include <RuvoDomain/Contracts/ChatContentReporting.hpp>
#include <RuvoDomain/Contracts/ChatUsecaseType.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDomain {

/// A chat use case that plays what a test scripts, for the tests of the use case's owners. It keeps the contract:
/// one turn at a time, the user's message emitted before `send` returns, events held while no stream is open (but
/// streamed text), and the reports of started turns and of answers with text. A second `events()` call finishes
/// the earlier stream, so its consumer never waits for ever. Safe to call from any thread.
class ScriptedChatUsecase final : public ChatUsecaseType {
public:
    struct Configuration {
        std::optional<TelemetrySessionID> telemetrySessionID = std::nullopt;
        std::shared_ptr<ChatContentReporting> reporter = nullptr;
        /// Reported as the model that answers.
        std::optional<std::string> model = std::nullopt;
        /// Stamps events and reports.
        std::function<Platform::Foundation::Date()> now = Platform::Foundation::Date::now;
    };

    explicit ScriptedChatUsecase(Phantom<Chat, UUID> chat);
    ScriptedChatUsecase(Phantom<Chat, UUID> chat, Configuration configuration);

    /// Ends a running turn with a cancelled system message and `turnCompleted`.
    void cancel() override;
    [[nodiscard]] Platform::Concurrency::AsyncStream<TurnEvent> events() override;
    void send(const ChatInputQuery& query) override;
    /// Emits `turnStarted` for the current turn.
    void start() override;
    [[nodiscard]] std::optional<TelemetrySessionID> telemetrySessionID() const override {
        return configuration_.telemetrySessionID;
    }

    /// What the next turn emits, in order, right after its user message; `turnCompleted` or `turnFailed` ends it.
    void scriptNextTurn(std::vector<TurnEvent::Kind> kinds);
    /// Emits an event of the current turn now; `turnCompleted` or `turnFailed` ends the turn.
    void emit(TurnEvent::Kind kind);

    [[nodiscard]] Phantom<TurnEvent, UUID> currentTurnID() const;
    [[nodiscard]] bool isTurnRunning() const;
    [[nodiscard]] std::vector<ChatInputQuery> sentQueries() const;
    [[nodiscard]] std::size_t cancelCount() const;
    [[nodiscard]] std::size_t startCount() const;

private:
    using Continuation = Platform::Concurrency::AsyncStream<TurnEvent>::Continuation;

    /// Delivers or holds one event; returns the report the event causes, if any. Called with `mutex_` held.
    std::optional<ChatContentEvent> emitLocked(TurnEvent::Kind kind);
    void report(const std::vector<ChatContentEvent>& reports) const;

    const Phantom<Chat, UUID> chat_;
    const Configuration configuration_;

    mutable std::mutex mutex_;
    Phantom<TurnEvent, UUID> turn_;               // guarded by mutex_
    bool turnRunning_ = false;                    // guarded by mutex_
    bool hasMessages_ = false;                    // guarded by mutex_
    std::vector<std::string> replySegments_;      // guarded by mutex_
    std::optional<Continuation> continuation_;    // guarded by mutex_
    std::deque<TurnEvent> held_;                  // guarded by mutex_
    std::vector<TurnEvent::Kind> nextTurnScript_; // guarded by mutex_
    std::vector<ChatInputQuery> sentQueries_;     // guarded by mutex_
    std::size_t cancelCount_ = 0;                 // guarded by mutex_
    std::size_t startCount_ = 0;                  // guarded by mutex_
};

} // namespace RuvoDomain
