/*
 * Holds the engine's conversation and settings behind one lock and starts turns on them. A turn
 * begins in startTurn, which captures the settings, creates a stream and a task for runTurn, and
 * records the run in lifecycle_. While a run is recorded, the state queries answer with its
 * captured settings, not with values set since. makeRound joins settings, registry tools and
 * transcript into the context that contextState measures and compact summarises. The private
 * helpers that read or change guarded state take no lock themselves, so their callers must already
 * hold it.
 */
#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/APIClient.hpp>
#include <RuvoHarness/Model/ConversationMessageSanitizer.hpp>
#include <RuvoHarness/Sessions/SessionStorage.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolProviding.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>
#include <RuvoHarness/Tracing/SpanNames.hpp>

#include <algorithm>
#include <ranges>
#include <utility>

namespace RuvoHarness {

namespace {

/// The usage of the last assistant message only; zero when it has none.
UsageSnapshot lastAssistantUsage(const std::vector<ConversationMessage>& messages) {
    const auto last = std::ranges::find(std::views::reverse(messages), ConversationMessage::Role::assistant,
                                        &ConversationMessage::role);
    // Covers two cases: no assistant message at all, or a newest one without usage. In the second
    // case an older assistant message that does have usage is not tried.
    if (last == std::views::reverse(messages).end() || !last->usage) {
        return UsageSnapshot::zero();
    }
    const TurnUsage& usage = *last->usage;
    // Cache and reasoning counts are optional in a message and count as 0 when absent.
    return UsageSnapshot{usage.inputTokens, usage.outputTokens, usage.cacheReadTokens.value_or(0),
                         usage.cacheCreationTokens.value_or(0), usage.reasoningTokens.value_or(0)};
}

} // namespace

// Members initialise in the order the class declares them, not as listed here. apiClient_ must
// therefore come before summarizer_ and toolRegistry_ before assembler_, which read the members,
// and sessionStorage_ before sessionID_, which moves the parameter that the storage still needs.
QueryEngine::QueryEngine(std::shared_ptr<APIClient> apiClient, std::shared_ptr<ToolProviding> toolRegistry,
                         std::shared_ptr<ToolPermissionGate> permissionGate, Platform::Foundation::URL cwd, Model model,
                         std::optional<std::string> systemPrompt, std::int64_t maxTurns, std::int64_t maxTokens,
                         std::shared_ptr<ConversationCompactor> compactor,
                         std::shared_ptr<UserInteractionDelegate> userInteractionDelegate,
                         bool prependAgentNotePreamble, std::optional<DeferredToolsConfig> deferredToolsConfig,
                         ToolConcurrencyConfig toolConcurrencyConfig,
                         std::optional<DeviceInformation> deviceInformation,
                         std::shared_ptr<SessionBackend> sessionBackend, std::string sessionID)
    : apiClient_(std::move(apiClient)), toolRegistry_(std::move(toolRegistry)),
      permissionGate_(std::move(permissionGate)), cwd_(std::move(cwd)), model_(std::move(model)),
      systemPrompt_(std::move(systemPrompt)), maxTurns_(maxTurns), maxTokens_(maxTokens),
      compactor_(std::move(compactor)), summarizer_(std::make_shared<LLMCompactor>(apiClient_, 3)),
      userInteractionDelegate_(std::move(userInteractionDelegate)),
      deferredToolsResolver_(std::move(deferredToolsConfig)),
      toolConcurrencyConfig_(std::make_shared<const ToolConcurrencyConfig>(std::move(toolConcurrencyConfig))),
      deviceInformation_(std::move(deviceInformation)),
      sessionStorage_(std::make_shared<SessionStorage>(std::move(sessionBackend), sessionID)),
      sessionID_(std::move(sessionID)), assembler_(toolRegistry_, prependAgentNotePreamble),
      session_(std::make_shared<ToolSessionState>()) {}

QueryEngine::~QueryEngine() = default;

// Returns a copy made under the lock, so the caller can walk it while a turn goes on changing the
// transcript.
std::vector<ConversationMessage> QueryEngine::messages() const {
    auto guard = lock_.lock();
    return transcript_.messages;
}

UsageSnapshot QueryEngine::lastTurnUsage() const {
    auto guard = lock_.lock();
    return lastTurnUsageState_;
}

Model QueryEngine::currentModel() const {
    auto guard = lock_.lock();
    return model_;
}

std::optional<std::string> QueryEngine::currentSystemPrompt() const {
    auto guard = lock_.lock();
    return systemPrompt_;
}

// Read without the lock, like cwd_ below; none of the setters here replaces either one.
std::optional<DeviceInformation> QueryEngine::currentDeviceInformation() const {
    return deviceInformation_;
}

std::int64_t QueryEngine::currentMaxTurns() const {
    auto guard = lock_.lock();
    return maxTurns_;
}

std::int64_t QueryEngine::currentMaxTokens() const {
    auto guard = lock_.lock();
    return maxTokens_;
}

Platform::Foundation::URL QueryEngine::currentWorkingDirectory() const {
    return cwd_;
}

std::optional<DeferredToolsConfig> QueryEngine::currentDeferredToolsConfig() const {
    auto guard = lock_.lock();
    return deferredToolsResolver_.config();
}

// The configuration lives in the compactor object, not in a member of the engine, and the engine's
// lock guards access to it from here.
CompactorConfig QueryEngine::currentCompactorConfig() const {
    auto guard = lock_.lock();
    return compactor_->config();
}

void QueryEngine::setModel(Model model) {
    auto guard = lock_.lock();
    model_ = std::move(model);
}

void QueryEngine::setSystemPrompt(std::optional<std::string> systemPrompt) {
    auto guard = lock_.lock();
    systemPrompt_ = std::move(systemPrompt);
}

// Values below 1 are raised to 1, so 0 or -5 still allows one turn.
void QueryEngine::setMaxTurns(std::int64_t maxTurns) {
    auto guard = lock_.lock();
    maxTurns_ = std::max<std::int64_t>(maxTurns, 1);
}

void QueryEngine::setMaxTokens(std::int64_t maxTokens) {
    auto guard = lock_.lock();
    maxTokens_ = std::max<std::int64_t>(maxTokens, 1);
}

// Deferral is not part of TurnSettings: a change made during a turn takes effect the next time a
// round's tools are partitioned.
void QueryEngine::setDeferredToolsConfig(std::optional<DeferredToolsConfig> config) {
    auto guard = lock_.lock();
    deferredToolsResolver_.setConfig(std::move(config));
}

void QueryEngine::setCompactorConfig(CompactorConfig config) {
    auto guard = lock_.lock();
    compactor_->setConfig(std::move(config));
}

// Takes no lock; the caller must hold it so that the five values belong together.
TurnSettings QueryEngine::captureSettings() const {
    return TurnSettings{model_, systemPrompt_, maxTokens_, maxTurns_, compactor_->config()};
}

// After setModel during a turn, currentModel already gives the new model, while a state query
// still measures against the one the turn was started with.
TurnSettings QueryEngine::turnSettings() const {
    return lifecycle_.current ? lifecycle_.current->settings : captureSettings();
}

RoundContext QueryEngine::makeRound(Guard& guard, const TurnSettings& settings) {
    // The registry is asked through the guard; the transcript is read only afterwards, so the
    // partition follows the transcript as it stands once the list has arrived.
    const auto tools = guard.await([&] { return toolRegistry_->list(); });
    std::vector<HarnessPrompt::DeferredTool> described;
    described.reserve(tools.size());
    for (const auto& tool : tools) {
        described.push_back({tool->name(), tool->description()});
    }
    // The transcript takes part because earlier tool search results in it unlock deferred tools.
    const DeferredToolsResolution partition = deferredToolsResolver_.resolve(described, transcript_.messages);
    return assembler_.makeRoundContext(settings, partition);
}

// Estimates the tokens the next request would carry: the messages after the last compaction
// checkpoint plus the system prompt. With 12000 tokens of messages and a prompt of 3000 the state
// shows 15000. The message count at the end covers the whole transcript, including what lies
// before the checkpoint.
ContextWindowState QueryEngine::contextState(const RoundContext& round) const {
    const Model& model = round.settings.model;
    return ContextWindowState{
        TokenEstimator::estimate(afterLastCompactionCheckpoint(transcript_.messages), model.vendor()) +
            round.systemPromptTokens,
        model.contextWindow(),
        round.settings.compactorConfig.summarizationThreshold(model.contextWindow(), round.settings.maxTokens),
        lastTurnUsageState_, static_cast<std::int64_t>(transcript_.messages.size())};
}

ContextWindowState QueryEngine::contextState() {
    auto guard = lock_.lock();
    const TurnSettings settings = turnSettings();
    const RoundContext round = makeRound(guard, settings);
    return contextState(round);
}

QueryEngineSnapshot QueryEngine::snapshot() {
    auto guard = lock_.lock();
    const TurnSettings settings = turnSettings();
    // Follows the steps of makeRound but keeps the tool list, so the partition and the schemas
    // below come from the same answer of the registry.
    const auto tools = guard.await([&] { return toolRegistry_->list(); });
    std::vector<HarnessPrompt::DeferredTool> described;
    for (const auto& tool : tools) {
        described.push_back({tool->name(), tool->description()});
    }
    const DeferredToolsResolution partition = deferredToolsResolver_.resolve(described, transcript_.messages);
    const RoundContext round = assembler_.makeRoundContext(settings, partition);
    std::vector<JSONValue> schemas;
    for (const auto& tool : tools) {
        // Tools that are only listed behind the tool search get no schema in the snapshot.
        if (partition.callableToolNames.contains(tool->name())) {
            schemas.push_back(tool->apiSchema());
        }
    }
    // Model, limits and compactor settings come from the turn's captured settings, but the
    // deferral configuration is the engine's present one.
    return QueryEngineSnapshot{settings.model,
                               round.systemPrompt,
                               std::move(schemas),
                               settings.maxTurns,
                               settings.maxTokens,
                               cwd_,
                               deferredToolsResolver_.config(),
                               settings.compactorConfig,
                               contextState(round)};
}

std::optional<DeviceContext> QueryEngine::deviceContext() const {
    if (!deviceInformation_) {
        return std::nullopt;
    }
    return DeviceContext{deviceInformation_->deviceID, deviceInformation_->displayName,
                         deviceInformation_->platform.rawValue};
}

void QueryEngine::persist(Guard& guard) {
    // The storage works on a copy, so it does not read transcript_ while it writes.
    const std::vector<ConversationMessage> messages = transcript_.messages;
    guard.await([&] { sessionStorage_->persist(messages); });
}

// Compares the identifier so that a run ending late cannot remove its successor: when run 4 ends
// after run 5 was recorded, run 5 stays current.
void QueryEngine::clearRun(RunID id) {
    if (lifecycle_.current && lifecycle_.current->id == id) {
        lifecycle_.current.reset();
    }
}

bool QueryEngine::isInterrupting() const {
    auto guard = lock_.lock();
    return lifecycle_.current && lifecycle_.current->signal->isInterrupted();
}

// Does nothing when no run is recorded. The run itself stays recorded here, so isInterrupting
// answers true until the run is cleared.
void QueryEngine::interrupt(bool force) {
    auto guard = lock_.lock();
    if (!lifecycle_.current) {
        return;
    }
    // Raised before the cancel, so that a task which notices its cancellation already finds the
    // signal and its force flag set.
    lifecycle_.current->signal->raise(force);
    lifecycle_.current->task.cancel();
}

QueryEngine::EventStream QueryEngine::continuePending() {
    return startTurn(TurnTrigger::pendingTail());
}

// The text is set even when it is an empty string, unlike a MessageRequest whose text is absent.
QueryEngine::EventStream QueryEngine::submitMessage(std::string text, std::optional<SkillDefinition> skill) {
    return submit(MessageRequest{{}, std::move(skill), std::move(text)});
}

QueryEngine::EventStream QueryEngine::submit(MessageRequest request) {
    return startTurn(TurnTrigger::userPrompt(std::move(request)));
}

// Common start of a submitted message and of a continued pending tail; the trigger also picks the
// span's name. The lock is held to the end, so anything the new task does under lock_ waits until
// its run is recorded.
QueryEngine::EventStream QueryEngine::startTurn(TurnTrigger trigger) {
    auto guard = lock_.lock();
    const auto span = RHTracer::startSpan(
        trigger.ifUserPrompt() ? SpanNames::submitMessage : SpanNames::continuePending, nullptr, sessionID_);
    // Captured afresh from the engine, not through turnSettings, so a new turn gets the latest
    // setter values even if another run is still recorded.
    TurnSettings settings = captureSettings();
    span->setChatRequest(settings.model.wireModelID().rawValue);
    auto [stream, continuation] = EventStream::makeStream();
    auto signal = std::make_shared<InterruptionSignal>();
    // Incremented before use, so each run started here gets a number of its own, which clearRun
    // relies on.
    const RunID runID{++lifecycle_.lastIssued};

    // The captured self keeps the engine alive while the task holds it. shared_from_this needs an
    // engine owned by a shared_ptr and throws std::bad_weak_ptr otherwise. The settings are copied
    // here because the original is moved into the run record below.
    Platform::Concurrency::Task<void> task(
        [self = shared_from_this(), span, trigger = std::move(trigger), settings, continuation, signal, runID] {
            self->runTurn(span, trigger, settings, continuation, signal, runID);
        });
    lifecycle_.current = TurnLifecycle::Run{runID, task, signal, std::move(settings)};
    // Ties the task to its stream: once the stream terminates, the turn is cancelled instead of
    // working on for nobody.
    continuation.onTermination([task](Platform::Concurrency::StreamTermination) { task.cancel(); });
    return stream;
}

void QueryEngine::replaceMessages(std::vector<ConversationMessage> messages) {
    auto guard = lock_.lock();
    // The usage and the persisted mark below are both taken from the sanitised list, so they match
    // what transcript_ holds and not the argument.
    transcript_.messages = ConversationMessageSanitizer::sanitize(messages);
    // Without this the engine would go on reporting the usage of the conversation that was just
    // replaced.
    lastTurnUsageState_ = lastAssistantUsage(transcript_.messages);
    sessionStorage_->markPersisted(transcript_.messages);
}

CompactionResult QueryEngine::compact(std::optional<std::string> instructions) {
    const auto span = RHTracer::startSpan(SpanNames::compactConversation, nullptr, sessionID_);
    try {
        // Makes the span current for the whole compaction, so code that looks up the current span
        // finds this one.
        return RHTracer::currentSpan.withValue(span, [&] {
            auto guard = lock_.lock();
            const TurnSettings settings = turnSettings();
            const RoundContext round = makeRound(guard, settings);
            // Summarises first and persists afterwards, so the storage receives the transcript as
            // the compaction left it.
            CompactionResult result = summarize(guard, instructions, round);
            persist(guard);
            // Reached only after persist returns; an exception from any earlier step goes to the
            // handler below, which ends the span with the error and passes it on.
            span->endOk();
            return result;
        });
    } catch (...) {
        span->endError(std::current_exception());
        throw;
    }
}

} // namespace RuvoHarness
