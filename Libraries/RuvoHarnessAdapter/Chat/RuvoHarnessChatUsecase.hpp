#pragma once

#include <RuvoHarnessAdapter/Chat/ChatEngine.hpp>
#include <RuvoHarnessAdapter/Control/TurnController.hpp>
#include <RuvoHarnessAdapter/Telemetry/HarnessTelemetryCollector.hpp>
#include <RuvoHarnessAdapter/Telemetry/TurnMeasure.hpp>

#include <RuvoDomain/Contracts/ChatContentReporting.hpp>
#include <RuvoDomain/Contracts/ChatUsecaseType.hpp>
#include <RuvoDomain/Turn/ToolCall.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>
#include <RuvoDomain/Turn/TurnFailureReason.hpp>
#include <RuvoHarness/Engine/StreamEvent.hpp>
#include <RuvoHarness/Sessions/SessionBackend.hpp>
#include <RuvoHarness/Skills/SkillDefinition.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace RuvoHarnessAdapter {

/// Runs the turns of one chat through its query engine and publishes what happens as turn events. An actor: every
/// operation may be called from any thread; the turn task holds the actor lock for its synchronous steps and lets
/// go of it for every wait (building the engine, reading the transcript, each stream event, the context state), so
/// `cancel()` and listeners run in those gaps.
class RuvoHarnessChatUsecase final : public RuvoDomain::ChatUsecaseType,
                                     public std::enable_shared_from_this<RuvoHarnessChatUsecase> {
    struct Token {};

public:
    using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, Platform::Foundation::UUID>;
    using TurnID = RuvoDomain::Phantom<RuvoDomain::TurnEvent, Platform::Foundation::UUID>;
    using BuildEngine = std::function<std::shared_ptr<ChatEngine>()>;
    using Workflow = std::function<std::optional<RuvoHarness::SkillDefinition>(const std::string&)>;
    using PromptVersion = std::function<std::optional<std::string>()>;
    using Now = std::function<Platform::Concurrency::Clock::Instant()>;
    using Purge = std::function<void(const std::string& sessionID)>;

    /// `now` reads the monotonic clock of the streamed-text throttle. `purge` removes the chat's cached
    /// attachments at the end of a turn; the harness's attachment cache unless a test gives its own.
    [[nodiscard]] static std::shared_ptr<RuvoHarnessChatUsecase>
    make(ChatID chatID, std::shared_ptr<RuvoHarness::SessionBackend> sessionBackend, BuildEngine buildEngine,
         Workflow workflow, PromptVersion promptVersion, Now now, std::shared_ptr<TurnController> control,
         std::shared_ptr<HarnessTelemetryCollector> telemetry,
         std::shared_ptr<RuvoDomain::ChatContentReporting> chatContent, Purge purge = nullptr);

    RuvoHarnessChatUsecase(Token, ChatID chatID, std::shared_ptr<RuvoHarness::SessionBackend> sessionBackend,
                           BuildEngine buildEngine, Workflow workflow, PromptVersion promptVersion, Now now,
                           std::shared_ptr<TurnController> control,
                           std::shared_ptr<HarnessTelemetryCollector> telemetry,
                           std::shared_ptr<RuvoDomain::ChatContentReporting> chatContent, Purge purge);

    /// Sets the stop mark while a turn runs and interrupts the engine, if one was built, also while idle.
    void cancel() override;
    /// Becomes the only listener: earlier events held for it first, the previous stream finished.
    [[nodiscard]] Platform::Concurrency::AsyncStream<RuvoDomain::TurnEvent> events() override;
    void send(const RuvoDomain::ChatInputQuery& query) override;
    void start() override;
    [[nodiscard]] std::optional<RuvoDomain::TelemetrySessionID> telemetrySessionID() const override {
        return telemetrySession_;
    }

    /// The prompt sent for a query: its text and the block of its file attachments' paths.
    [[nodiscard]] static std::string promptText(const RuvoDomain::UserQuery& query);
    /// The failure reason of an error that ended a turn's stream; logs a warning for a provider error.
    [[nodiscard]] static RuvoDomain::TurnFailureReason failureReason(const std::exception_ptr& error);
    [[nodiscard]] static RuvoDomain::ToolParameters toolParameters(const RuvoHarness::JSONValue::Object& input);

private:
    using Guard = Platform::Concurrency::ActorLock::Guard;
    using Continuation = Platform::Concurrency::AsyncStream<RuvoDomain::TurnEvent>::Continuation;

    struct TurnContent {
        Platform::Foundation::Date startedAt;
        std::string request;
        std::optional<std::string> workflow;
        std::optional<RuvoDomain::ChatRequestSource> source;
        std::vector<std::string> replies;
    };
    struct StreamSnapshotThrottle {
        std::optional<Platform::Concurrency::Clock::Instant> lastEmission;
        std::optional<std::string> lastSnapshot;
    };
    struct Listener {
        std::uint64_t id;
        Continuation continuation;
    };

    void publish(RuvoDomain::TurnEvent::Kind kind);
    void publishSystemMessage(RuvoDomain::SystemMessageContent::Kind kind);
    void publishFailure(const RuvoDomain::TurnFailureReason& reason);
    void dropListener(std::uint64_t id);

    void runTurn(const std::string& prompt, const std::optional<std::string>& workflow);
    void translate(const RuvoHarness::StreamEvent& event);
    void streamText(const std::string& delta);
    void toolStarted(const RuvoHarness::StreamEvent::ToolExecutionStarted& event);
    void toolCompleted(const RuvoHarness::StreamEvent::ToolExecutionCompleted& event);
    void replyCompleted(const RuvoHarness::ConversationMessage& message);
    void stop();
    void flushAssistantText(bool parsingSuggestion, const std::optional<RuvoHarness::ToolUseBlock>& toolUse);
    /// The stream (or the engine before it) failed with `error`; a cancellation publishes nothing.
    void streamFailed(const std::exception_ptr& error);
    void endTurn(Guard& guard, bool purge);
    void closeTurn();
    [[nodiscard]] RuvoDomain::AgentTelemetryRecord::Scope scope() const;

    const ChatID chatID_;
    const std::string chatCanonical_;
    const std::shared_ptr<RuvoHarness::SessionBackend> sessionBackend_;
    const BuildEngine buildEngine_;
    const Workflow workflow_;
    const PromptVersion promptVersion_;
    const Now now_;
    const std::shared_ptr<TurnController> control_;
    const std::shared_ptr<HarnessTelemetryCollector> telemetry_;
    const RuvoDomain::TelemetrySessionID telemetrySession_;
    const std::shared_ptr<RuvoDomain::ChatContentReporting> chatContent_;
    const Purge purge_;

    Platform::Concurrency::ActorLock lock_;
    std::shared_ptr<ChatEngine> cachedEngine_;                               // guarded by lock_
    std::optional<std::string> cachedEngineModelID_;                         // guarded by lock_
    TurnID activeTurnID_;                                                    // guarded by lock_
    std::optional<Platform::Concurrency::Task<void>> activeTurnTask_;        // guarded by lock_
    std::optional<Listener> listener_;                                       // guarded by lock_
    std::uint64_t listenersMade_ = 0;                                        // guarded by lock_
    std::vector<RuvoDomain::TurnEvent> eventBuffer_;                         // guarded by lock_
    std::string assistantTextBuffer_;                                        // guarded by lock_
    std::unordered_map<std::string, RuvoDomain::ToolCall> pendingToolCalls_; // guarded by lock_
    StreamSnapshotThrottle streamThrottle_;                                  // guarded by lock_
    bool stopRequested_ = false;                                             // guarded by lock_
    std::optional<TurnMeasure> turnMeasure_;                                 // guarded by lock_
    std::int64_t reportedTurns_ = 0;                                         // guarded by lock_
    std::optional<TurnContent> turnContent_;                                 // guarded by lock_
    std::optional<std::string> sealKind_;                                    // guarded by lock_
};

} // namespace RuvoHarnessAdapter
