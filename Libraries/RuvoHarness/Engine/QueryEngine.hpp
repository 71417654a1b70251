#pragma once

#include <RuvoHarness/Engine/CompactorConfig.hpp>
#include <RuvoHarness/Engine/ContextWindowState.hpp>
#include <RuvoHarness/Engine/ConversationCompactor.hpp>
#include <RuvoHarness/Engine/DeferredToolsConfig.hpp>
#include <RuvoHarness/Engine/DeferredToolsResolver.hpp>
#include <RuvoHarness/Engine/DeviceInformation.hpp>
#include <RuvoHarness/Engine/LLMCompactor.hpp>
#include <RuvoHarness/Engine/MessageRequest.hpp>
#include <RuvoHarness/Engine/QueryEngineSnapshot.hpp>
#include <RuvoHarness/Engine/RequestAssembler.hpp>
#include <RuvoHarness/Engine/StreamEvent.hpp>
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Engine/Transcript.hpp>
#include <RuvoHarness/Model/Model.hpp>
#include <RuvoHarness/Model/UsageSnapshot.hpp>
#include <RuvoHarness/Skills/SkillDefinition.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Concurrency/AsyncThrowingStream.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

class APIClient;
class InterruptionSignal;
class SessionBackend;
class SessionStorage;
class SpanHandle;
class ToolPermissionGate;
class ToolProviding;
class ToolSessionState;
class UserInteractionDelegate;

/// What starts a turn: a user message, or the transcript as it stands.
class TurnTrigger {
public:
    [[nodiscard]] static TurnTrigger userPrompt(MessageRequest request) { return TurnTrigger(std::move(request)); }
    [[nodiscard]] static TurnTrigger pendingTail() { return TurnTrigger(std::nullopt); }

    /// The request of a `userPrompt` trigger; null for `pendingTail`.
    [[nodiscard]] const MessageRequest* ifUserPrompt() const { return request_ ? &*request_ : nullptr; }

private:
    explicit TurnTrigger(std::optional<MessageRequest> request) : request_(std::move(request)) {}
    std::optional<MessageRequest> request_;
};

/// Identifies one run of the engine; issued from 1 upwards.
struct RunID {
    std::uint64_t value = 0;
    friend bool operator==(const RunID&, const RunID&) = default;
};

/// The engine's running turn, if any.
struct TurnLifecycle {
    struct Run {
        RunID id;
        Platform::Concurrency::Task<void> task;
        std::shared_ptr<InterruptionSignal> signal;
        TurnSettings settings;
    };

    std::optional<Run> current;
    std::uint64_t lastIssued = 0;
};

/// One agent conversation: takes user messages, streams the model's replies, runs the tools it asks for, keeps the
/// conversation inside the context window and persists new messages to the session, one turn at a time. An actor:
/// every operation may be called from any thread, and operations run while a turn waits. Hold it in a
/// `std::shared_ptr`: a running turn keeps the engine alive.
class QueryEngine : public std::enable_shared_from_this<QueryEngine> {
public:
    using EventStream = Platform::Concurrency::AsyncThrowingStream<StreamEvent>;
    using Continuation = EventStream::Continuation;

    enum class InterruptionMode { graceful, force };

    /// `maxTurns` and `maxTokens` are stored as given; absent `deferredToolsConfig` turns deferral off.
    QueryEngine(std::shared_ptr<APIClient> apiClient, std::shared_ptr<ToolProviding> toolRegistry,
                std::shared_ptr<ToolPermissionGate> permissionGate, Platform::Foundation::URL cwd, Model model,
                std::optional<std::string> systemPrompt, std::int64_t maxTurns, std::int64_t maxTokens,
                std::shared_ptr<ConversationCompactor> compactor,
                std::shared_ptr<UserInteractionDelegate> userInteractionDelegate, bool prependAgentNotePreamble,
                std::optional<DeferredToolsConfig> deferredToolsConfig, ToolConcurrencyConfig toolConcurrencyConfig,
                std::optional<DeviceInformation> deviceInformation, std::shared_ptr<SessionBackend> sessionBackend,
                std::string sessionID);
    ~QueryEngine();
    QueryEngine(const QueryEngine&) = delete;
    QueryEngine& operator=(const QueryEngine&) = delete;

    /// The whole transcript, before the last checkpoint too.
    [[nodiscard]] std::vector<ConversationMessage> messages() const;
    /// The usage of the latest complete model reply; zero after a summary.
    [[nodiscard]] UsageSnapshot lastTurnUsage() const;
    [[nodiscard]] Model currentModel() const;
    [[nodiscard]] std::optional<std::string> currentSystemPrompt() const;
    [[nodiscard]] std::optional<DeviceInformation> currentDeviceInformation() const;
    [[nodiscard]] std::int64_t currentMaxTurns() const;
    [[nodiscard]] std::int64_t currentMaxTokens() const;
    [[nodiscard]] Platform::Foundation::URL currentWorkingDirectory() const;
    [[nodiscard]] std::optional<DeferredToolsConfig> currentDeferredToolsConfig() const;
    [[nodiscard]] CompactorConfig currentCompactorConfig() const;

    /// Settings take effect at the next turn.
    void setModel(Model model);
    void setSystemPrompt(std::optional<std::string> systemPrompt);
    /// Stores at least 1.
    void setMaxTurns(std::int64_t maxTurns);
    /// Stores at least 1.
    void setMaxTokens(std::int64_t maxTokens);
    void setDeferredToolsConfig(std::optional<DeferredToolsConfig> config);
    void setCompactorConfig(CompactorConfig config);

    /// The size of the next request against the window and the threshold, with the running turn's settings.
    [[nodiscard]] ContextWindowState contextState();
    /// What the next round would send.
    [[nodiscard]] QueryEngineSnapshot snapshot();

    /// True while a run is current and its signal is raised.
    [[nodiscard]] bool isInterrupting() const;
    /// Starts a turn on the transcript as it stands, adding no user message.
    [[nodiscard]] EventStream continuePending();
    /// Raises the current run's signal (the force flag only ever goes up) and cancels its task; nothing while idle.
    void interrupt(bool force);
    [[nodiscard]] EventStream submitMessage(std::string text, std::optional<SkillDefinition> skill);
    /// Starts a turn for the request and returns its events at once. The stream ends without an error when the turn
    /// ends (answered, sealed or interrupted) and with the error that failed it otherwise; dropping it cancels the
    /// turn. A second submit while a turn runs starts a second run; the first can then no longer be interrupted.
    [[nodiscard]] EventStream submit(MessageRequest request);

    /// Makes the sanitised list the transcript, as already persisted.
    void replaceMessages(std::vector<ConversationMessage> messages);
    /// Summarises the conversation now, whatever the thresholds, and appends the checkpoint; sends no events.
    /// Throws what the summary throws, and a persisting error.
    [[nodiscard]] CompactionResult compact(std::optional<std::string> instructions);

private:
    using Guard = Platform::Concurrency::ActorLock::Guard;

    [[nodiscard]] EventStream startTurn(TurnTrigger trigger);
    [[nodiscard]] TurnSettings captureSettings() const;
    [[nodiscard]] TurnSettings turnSettings() const;
    [[nodiscard]] RoundContext makeRound(Guard& guard, const TurnSettings& settings);
    [[nodiscard]] ContextWindowState contextState(const RoundContext& round) const;
    [[nodiscard]] std::optional<DeviceContext> deviceContext() const;
    void persist(Guard& guard);
    void clearRun(RunID id);

    void runTurn(const std::shared_ptr<const SpanHandle>& span, const TurnTrigger& trigger,
                 const TurnSettings& settings, const Continuation& continuation,
                 const std::shared_ptr<InterruptionSignal>& signal, RunID runID);
    void appendPrompt(Guard& guard, const TurnTrigger& trigger, const TurnSettings& settings,
                      const Continuation& continuation);
    void runRounds(Guard& guard, const TurnSettings& settings, const std::shared_ptr<InterruptionSignal>& signal,
                   const Continuation& continuation);
    [[nodiscard]] std::vector<ContentBlock> runToolBatch(Guard& guard, const std::vector<ToolUseBlock>& calls,
                                                         const RoundContext& round,
                                                         const std::shared_ptr<InterruptionSignal>& signal,
                                                         const Continuation& continuation);
    void endWithTurnLimit(const TurnSettings& settings, const Continuation& continuation);
    void handleInterruption(Guard& guard, RunID runID, const InterruptionSignal& signal,
                            const Continuation& continuation);

    void compactIfNeeded(Guard& guard, const std::vector<ConversationMessage>& pending, const RoundContext& round,
                         const Continuation& continuation);
    /// Appends the checkpoint and returns the result; the caller persists. The checkpoint is stamped no later than
    /// the earliest of `pending`, the messages about to be appended after it.
    [[nodiscard]] CompactionResult summarize(Guard& guard, const std::optional<std::string>& instructions,
                                             const RoundContext& round,
                                             const std::vector<ConversationMessage>& pending = {});

    mutable Platform::Concurrency::ActorLock lock_;

    const std::shared_ptr<APIClient> apiClient_;
    const std::shared_ptr<ToolProviding> toolRegistry_;
    const std::shared_ptr<ToolPermissionGate> permissionGate_;
    const Platform::Foundation::URL cwd_;
    Model model_;                             // guarded by lock_
    std::optional<std::string> systemPrompt_; // guarded by lock_
    std::int64_t maxTurns_;                   // guarded by lock_
    std::int64_t maxTokens_;                  // guarded by lock_
    std::shared_ptr<ConversationCompactor> compactor_;
    const std::shared_ptr<LLMCompactor> summarizer_;
    const std::shared_ptr<UserInteractionDelegate> userInteractionDelegate_;
    DeferredToolsResolver deferredToolsResolver_; // guarded by lock_
    const std::shared_ptr<const ToolConcurrencyConfig> toolConcurrencyConfig_;
    const std::optional<DeviceInformation> deviceInformation_;
    const std::shared_ptr<SessionStorage> sessionStorage_;
    const std::string sessionID_;
    const RequestAssembler assembler_;
    Transcript transcript_;            // guarded by lock_
    UsageSnapshot lastTurnUsageState_; // guarded by lock_
    const std::shared_ptr<ToolSessionState> session_;
    TurnLifecycle lifecycle_; // guarded by lock_
};

} // namespace RuvoHarness
