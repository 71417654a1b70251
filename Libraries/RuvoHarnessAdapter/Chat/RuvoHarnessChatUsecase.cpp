/*
 * Turns one chat's queries into runs of a query engine and the engine's stream events into turn
 * events for one listener. send() starts a task in which runTurn() builds or reuses the engine,
 * submits the prompt and hands each event to translate(); endTurn() then reports the turn and
 * closeTurn() opens the next. Text collects in a buffer that is streamed as snapshots and flushed
 * as a message when a reply completes, fails or is stopped. The turn's state is shared under
 * lock_, and calls to outside services go through guard.await, so state tested before such a call
 * may need testing again after it.
 */
#include <RuvoHarnessAdapter/Chat/RuvoHarnessChatUsecase.hpp>

#include <RuvoHarnessAdapter/AdapterLoggers.hpp>
#include <RuvoHarnessAdapter/Control/HeldCardCodes.hpp>
#include <RuvoHarnessAdapter/Control/TurnLimitReached.hpp>

#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoDomain/Chat/ReplySuggestionTag.hpp>
#include <RuvoDomain/Chat/SystemMessageContent.hpp>
#include <RuvoDomain/Contracts/ChatUsecaseError.hpp>
#include <RuvoDomain/Telemetry/TelemetryToken.hpp>
#include <RuvoDomain/Turn/ToolCallProgress.hpp>
#include <RuvoHarness/Engine/ToolResultOffloader.hpp>
#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/APIErrorSeal.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>
#include <RuvoLoggingCore/LogContext.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace RuvoHarnessAdapter {

namespace {

using namespace RuvoDomain;
using RuvoHarness::APIError;
using RuvoHarness::JSONValue;
using RuvoHarness::StreamEvent;
using RuvoLoggingCore::LogLevel;

// Least time between two streamed snapshots of a reply; streamText() skips those that come sooner.
constexpr auto throttleInterval = Platform::Concurrency::Duration::milliseconds(50);
constexpr std::string_view directToolCallRefusal = "Direct tool calls are not supported by the RuvoHarness engine.";
constexpr std::string_view harnessManifest = "ruvoharness";

/// A client error that the same request meets again (malformed, too large, nowhere to go): telling the user to
/// try again would not help. Time-outs, conflicts and rate limits pass.
bool isRefusal(int status) {
    // For example 404 and 422 are refusals, while 429 and 503 are not.
    return status >= 400 && status < 500 && status != 408 && status != 409 && status != 425 && status != 429;
}

/// A request refused for its size: a body larger than the service takes (413), or a prompt larger than the model's
/// window, which the providers answer with 400 and say so in the body. Only a shorter conversation gets past it.
bool isRefusedForSize(const RuvoHarness::APIHTTPFailure& failure) {
    // The status alone settles 413; the body is not looked at.
    if (failure.status == 413) {
        return true;
    }
    // The body's wording counts for a 400 alone, so another status that happens to mention a
    // context window is not taken for a size refusal.
    if (failure.status != 400) {
        return false;
    }
    // One phrase found anywhere in the body, in upper or lower case, is enough. A provider that
    // words its refusal differently needs its phrase added here, or failureReason() reports the
    // 400 as permissionDenied.
    static constexpr std::string_view sayings[] = {
        "prompt is too long", "input is too long", "context_length_exceeded", "context length",
        "context limit",      "context window",    "too many tokens",         "request_too_large",
    };
    return std::ranges::any_of(sayings, [&](std::string_view saying) {
        return Platform::Foundation::Unicode::caseInsensitiveContains(failure.body, saying);
    });
}

std::string_view caseName(APIError::Case kind) {
    switch (kind) {
    case APIError::Case::authentication:
        return "authentication";
    case APIError::Case::permissionDenied:
        return "permissionDenied";
    case APIError::Case::rateLimit:
        return "rateLimit";
    case APIError::Case::quotaExceeded:
        return "quotaExceeded";
    case APIError::Case::requestFailed:
        return "requestFailed";
    case APIError::Case::invalidResponse:
        return "invalidResponse";
    case APIError::Case::network:
        return "network";
    case APIError::Case::unhandledResponse:
        return "unhandledResponse";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "unknown";
}

// The detail never carries the error's own text, which may hold what the provider echoed back.
void logHarnessFailure(const APIError& error) {
    // The status is the one part of the failure that is logged; an error without an HTTP failure
    // leaves just its case name.
    const auto detail = error.failure() ? fmt::format("HTTP {}, body withheld", error.failure()->status)
                                        : std::string("detail withheld");
    moduleLogger().log(LogLevel::warning, fmt::format("harness failure [{}]: {}", caseName(error.kind()), detail));
}

// Converts a JSON value by its kind, which is what makes the dereferences below valid. An empty
// result means the value has no counterpart, and callers leave it out instead of storing a
// placeholder.
std::optional<ToolParameterValue> toolParameterValue(const JSONValue& value) {
    switch (value.kind()) {
    case JSONValue::Kind::null:
        return std::nullopt;
    case JSONValue::Kind::bool_:
        return ToolParameterValue(*value.boolValue());
    case JSONValue::Kind::int_:
        return ToolParameterValue(*value.intValue());
    case JSONValue::Kind::double_:
        // Narrowed to float, so about seven significant digits remain of the double.
        return ToolParameterValue(static_cast<float>(*value.doubleValue()));
    case JSONValue::Kind::string:
        return ToolParameterValue(*value.ifString());
    case JSONValue::Kind::array: {
        ToolParameterValue::Array elements;
        for (const auto& element : *value.ifArray()) {
            // Elements without a counterpart are skipped and later ones move up: [1, null, 2]
            // becomes [1, 2], so positions may differ from the input's.
            if (auto converted = toolParameterValue(element)) {
                elements.push_back(*std::move(converted));
            }
        }
        return ToolParameterValue(std::move(elements));
    }
    case JSONValue::Kind::object:
        // A nested object has no structured form here and is kept as its JSON encoding. If the
        // encoding fails, this one parameter is left out and the tool call still goes through.
        try {
            return ToolParameterValue(Platform::Foundation::JSONEncoder().encode(value));
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Files each tool under the one harness manifest, and keeps the engine's own call id so that the
// start and the completion of a call can be matched.
ToolCall harnessToolCall(const std::string& id, const std::string& name, ToolParameters parameters) {
    return ToolCall(Phantom<ToolCall, std::string>(id), RuvoToolID(std::string(harnessManifest), name),
                    std::move(parameters));
}

// Gives nothing both when the result has no metadata and when the key is missing, so callers need
// a single test.
std::optional<std::string> metadataString(const RuvoHarness::ToolResultBlock& result, const std::string& key) {
    if (!result.metadata) {
        return std::nullopt;
    }
    const auto found = result.metadata->find(key);
    if (found == result.metadata->end()) {
        return std::nullopt;
    }
    return found->second.stringValue();
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const auto& part : parts) {
        // The first element is told by its address, not its text, so equal parts are still
        // separated: "a" and "a" joined with "\n" give "a\na". With no parts the loop does not run
        // and front() is not called.
        if (&part != &parts.front()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

} // namespace

// The object has to be owned by a shared_ptr, because send() calls shared_from_this() and events()
// calls weak_from_this().
std::shared_ptr<RuvoHarnessChatUsecase>
RuvoHarnessChatUsecase::make(ChatID chatID, std::shared_ptr<RuvoHarness::SessionBackend> sessionBackend,
                             BuildEngine buildEngine, Workflow workflow, PromptVersion promptVersion, Now now,
                             std::shared_ptr<TurnController> control,
                             std::shared_ptr<HarnessTelemetryCollector> telemetry,
                             std::shared_ptr<ChatContentReporting> chatContent, Purge purge) {
    return std::make_shared<RuvoHarnessChatUsecase>(Token{}, std::move(chatID), std::move(sessionBackend),
                                                    std::move(buildEngine), std::move(workflow),
                                                    std::move(promptVersion), std::move(now), std::move(control),
                                                    std::move(telemetry), std::move(chatContent), std::move(purge));
}

// chatCanonical_ is made from the member chatID_, as the parameter has been moved from by then;
// chatID_ must therefore be declared before it. An empty purge is replaced by one that clears the
// attachment cache. A turn id exists from construction, so start() can announce a turn before the
// first query.
RuvoHarnessChatUsecase::RuvoHarnessChatUsecase(Token, ChatID chatID,
                                               std::shared_ptr<RuvoHarness::SessionBackend> sessionBackend,
                                               BuildEngine buildEngine, Workflow workflow, PromptVersion promptVersion,
                                               Now now, std::shared_ptr<TurnController> control,
                                               std::shared_ptr<HarnessTelemetryCollector> telemetry,
                                               std::shared_ptr<ChatContentReporting> chatContent, Purge purge)
    : chatID_(std::move(chatID)), chatCanonical_(chatID_.value().uuidString()),
      sessionBackend_(std::move(sessionBackend)), buildEngine_(std::move(buildEngine)), workflow_(std::move(workflow)),
      promptVersion_(std::move(promptVersion)), now_(std::move(now)), control_(std::move(control)),
      telemetry_(std::move(telemetry)), telemetrySession_(Platform::Foundation::UUID::random()),
      chatContent_(std::move(chatContent)),
      purge_(purge ? std::move(purge) : Purge([](const std::string& id) { RuvoHarness::AttachmentCache::purge(id); })),
      activeTurnID_(Platform::Foundation::UUID::random()) {}

// MARK: listeners

void RuvoHarnessChatUsecase::publish(TurnEvent::Kind kind) {
    // Read before kind is moved into the event below. Callers hold lock_, which guards the
    // listener and the buffer used here.
    const bool transient = kind.isTransient();
    TurnEvent event(activeTurnID_, chatID_, std::move(kind), Platform::Foundation::Date::now());
    if (listener_) {
        using Kind = Platform::Concurrency::YieldResult<TurnEvent>::Kind;
        // Any result other than a terminated stream counts as delivered, and the event is not
        // buffered as well.
        if (listener_->continuation.yield(event).kind != Kind::terminated) {
            return;
        }
        // The consumer has gone: hold the event for the next listener instead of losing it.
        listener_.reset();
    }
    // Without a listener, transient events are dropped and the others wait in order for events()
    // to replay them.
    if (!transient) {
        eventBuffer_.push_back(std::move(event));
    }
}

void RuvoHarnessChatUsecase::publishSystemMessage(SystemMessageContent::Kind kind) {
    publish(TurnEvent::Kind::message(
        AnyChatMessage(ChatMessage<SystemMessageContent>(Phantom<AnyChatMessage, UUID>(UUID::random()), chatID_,
                                                         activeTurnID_, SystemMessageContent(std::move(kind))))));
}

// Publishes the failure twice, as a turn event and as a message in the conversation. It does not
// end the turn; that is left to the caller.
void RuvoHarnessChatUsecase::publishFailure(const TurnFailureReason& reason) {
    publish(TurnEvent::Kind::turnFailed(reason));
    publishSystemMessage(SystemMessageContent::Kind::turnFailure(reason));
}

// Serves one listener at a time: a new call finishes the stream of the one before. Registration
// and replay happen under one lock, so no event can slip in ahead of the buffered ones or be lost
// between the two.
Platform::Concurrency::AsyncStream<TurnEvent> RuvoHarnessChatUsecase::events() {
    auto [stream, continuation] = Platform::Concurrency::AsyncStream<TurnEvent>::makeStream();
    auto guard = lock_.lock();
    if (listener_) {
        listener_->continuation.finish();
    }
    // Each listener gets a new number so that a late termination can be told from the current
    // listener. If stream 1 is replaced by stream 2, a dropListener(1) that arrives afterwards
    // leaves stream 2 in place.
    const auto id = ++listenersMade_;
    for (auto& event : eventBuffer_) {
        (void)continuation.yield(std::move(event));
    }
    eventBuffer_.clear();
    // The handler may run on any thread, the actor's included, so the actor is entered from a task of its own.
    continuation.onTermination([weak = weak_from_this(), id](Platform::Concurrency::StreamTermination why) {
        // Nothing to drop for a stream that was finished, as one is when a newer listener replaces
        // it.
        if (why != Platform::Concurrency::StreamTermination::cancelled) {
            return;
        }
        Platform::Concurrency::Task<void>::detached([weak, id] {
            // The handler holds a weak pointer, so an open stream does not keep the use case
            // alive.
            if (auto self = weak.lock()) {
                self->dropListener(id);
            }
        });
    });
    listener_ = Listener{id, continuation};
    return std::move(stream);
}

void RuvoHarnessChatUsecase::dropListener(std::uint64_t id) {
    auto guard = lock_.lock();
    // The id test protects a newer listener that took the place of the cancelled one.
    if (listener_ && listener_->id == id) {
        listener_.reset();
    }
}

// MARK: operations

void RuvoHarnessChatUsecase::start() {
    // Announces the first turn, whose id was made by the constructor. Later turns are announced by
    // closeTurn().
    auto guard = lock_.lock();
    publish(TurnEvent::Kind::turnStarted());
}

// Appends the paths of file attachments to the query's text. "Look" with /a.txt gives "Look", a
// blank line, then an <attachments> block holding "- /a.txt"; with no text the block stands alone.
std::string RuvoHarnessChatUsecase::promptText(const UserQuery& query) {
    std::vector<std::string> lines;
    for (const auto& attachment : query.attachments) {
        if (attachment.url.isFileURL()) {
            lines.push_back("- " + attachment.url.path());
        } else {
            // Only the scheme is logged, not the URL. The turn goes on without this attachment.
            moduleLogger().log(LogLevel::warning,
                               fmt::format("attachment left out of the prompt: not a file URL (scheme \"{}\")",
                                           attachment.url.scheme()));
        }
    }
    // Also the way out when attachments were given but each was left out; the text may then be
    // empty.
    if (lines.empty()) {
        return query.text;
    }
    auto block = "<attachments>\n" + joined(lines, "\n") + "\n</attachments>";
    return query.text.empty() ? block : query.text + "\n\n" + block;
}

void RuvoHarnessChatUsecase::send(const ChatInputQuery& query) {
    auto guard = lock_.lock();
    // The task is set for as long as a turn runs and is reset by closeTurn(), so a second query
    // during a turn throws and changes nothing.
    if (activeTurnTask_) {
        throw ChatUsecaseError::turnAlreadyInProgress();
    }
    const auto* userQuery = query.userQuery();
    if (!userQuery) {
        publishFailure(TurnFailureReason::generic(std::string(directToolCallRefusal)));
        // closeTurn() is enough here, as no measure, content or task has been set up that
        // endTurn() would have to report or release.
        closeTurn();
        return;
    }
    publish(TurnEvent::Kind::message(AnyChatMessage(
        ChatMessage<UserQuery>(Phantom<AnyChatMessage, UUID>(UUID::random()), chatID_, activeTurnID_, *userQuery))));
    auto prompt = promptText(*userQuery);
    // Cleared before the task exists, so a stop asked of an earlier turn does not end this one,
    // while a cancel() from here on does.
    stopRequested_ = false;
    if (control_) {
        control_->beginTurn(userQuery->workflow);
    }
    if (telemetry_) {
        // The measure exists only with telemetry, which is why the rest of the code tests
        // turnMeasure_ before each use.
        turnMeasure_.emplace(userQuery->text, userQuery->workflow, userQuery->source);
        telemetry_->beginTurn(chatCanonical_, scope());
    }
    if (chatContent_) {
        turnContent_ =
            TurnContent{Platform::Foundation::Date::now(), userQuery->text, userQuery->workflow, userQuery->source, {}};
    }
    try {
        // The task holds a shared pointer, so the use case lives until the turn is over. runTurn()
        // starts by taking lock_, which is still held here, so activeTurnTask_ is assigned before
        // the turn can reach closeTurn() and reset it.
        activeTurnTask_ = Platform::Concurrency::Task<void>([self = shared_from_this(), prompt = std::move(prompt),
                                                             workflow = userQuery->workflow,
                                                             turn = activeTurnID_.value().uuidString()] {
            RuvoLoggingCore::LogContext::turnLocal().withValue(turn, [&] { self->runTurn(prompt, workflow); });
        });
    } catch (...) {
        // No thread for the turn (the user's process limit reached): it ends at once, failed.
        streamFailed(std::current_exception());
        // No purge: the engine has received nothing for this turn.
        endTurn(guard, false);
    }
}

void RuvoHarnessChatUsecase::cancel() {
    auto guard = lock_.lock();
    if (activeTurnTask_) {
        // Covers a stop that comes while the engine is still being built and there is nothing to
        // interrupt; runTurn() looks at the flag before it submits. Without a running turn the
        // flag stays as it is.
        stopRequested_ = true;
    }
    // The local copy keeps the engine alive through the call, whatever happens to cachedEngine_
    // meanwhile.
    if (auto engine = cachedEngine_) {
        guard.await([&] { engine->interrupt(false); });
    }
}

// Names the turn by activeTurnID_, so it must be called before closeTurn() puts a new id there.
RuvoDomain::AgentTelemetryRecord::Scope RuvoHarnessChatUsecase::scope() const {
    return AgentTelemetryRecord::Scope{telemetrySession_, activeTurnID_};
}

// MARK: the turn

void RuvoHarnessChatUsecase::runTurn(const std::string& prompt, const std::optional<std::string>& workflow) {
    auto guard = lock_.lock();
    // The log shows "-" both for a turn without a workflow and for a workflow name that does not
    // make a token.
    const auto workflowToken = workflow ? TelemetryToken::make(*workflow) : std::nullopt;
    turnLogger().log(LogLevel::info, fmt::format("turn index={} started workflow={}", reportedTurns_,
                                                 workflowToken ? workflowToken->rawValue() : std::string("-")));
    // A turn that failed may have left tool calls without a completion or a seal kind behind;
    // without this reset they would show up in the next turn.
    assistantTextBuffer_.clear();
    streamThrottle_ = {};
    pendingToolCalls_.clear();
    sealKind_.reset();

    std::optional<ChatEngine::EventStream> stream;
    try {
        // The engine is built by the first turn that gets this far and reused by later ones.
        // Engine and model id are stored together once both calls have succeeded; if either
        // throws, nothing is cached and the next turn tries again.
        if (!cachedEngine_) {
            auto engine = guard.await([&] { return buildEngine_(); });
            auto modelID = guard.await([&] { return engine->currentModel().wireModelID().rawValue; });
            cachedEngine_ = std::move(engine);
            cachedEngineModelID_ = std::move(modelID);
        }
        const auto engine = cachedEngine_;
        if (chatContent_ && turnContent_) {
            // Asked before submit(), so that the prompt of this turn does not count as an earlier
            // message.
            const auto hasEarlierMessages = guard.await([&] { return !engine->messages().empty(); });
            // Tested again because the await above may have let other code change it.
            if (turnContent_) {
                ChatContentEvent event(ChatContentEvent::TurnStarted{
                    chatID_, activeTurnID_, turnContent_->startedAt, turnContent_->request, turnContent_->workflow,
                    turnContent_->source, cachedEngineModelID_, hasEarlierMessages});
                guard.await([&] { chatContent_->report(event); });
            }
        }
        if (control_) {
            const auto maxSteps = control_->maxSteps();
            // Set before each submit, since the engine outlives the turn and would otherwise keep
            // the limit of an earlier one.
            guard.await([&] { engine->setMaxTurns(maxSteps); });
        }
        // The stop came before anything was submitted, so no interrupted event will arrive to run
        // stop(). The same marks and message are made here, and the turn ends without a purge.
        if (stopRequested_) {
            if (turnMeasure_) {
                turnMeasure_->outcome = TurnOutcome::stoppedByUser;
            }
            if (control_) {
                control_->markStopped();
            }
            publishSystemMessage(SystemMessageContent::Kind::cancelled());
            endTurn(guard, false);
            return;
        }
        std::optional<RuvoHarness::SkillDefinition> skill;
        if (workflow) {
            skill = guard.await([&] { return workflow_(*workflow); });
        }
        stream = guard.await([&] {
            return engine->submit(RuvoHarness::MessageRequest{{}, std::move(skill), std::string(prompt)});
        });
    } catch (...) {
        // The engine never came up: the turn fails as a failed stream would.
        streamFailed(std::current_exception());
        endTurn(guard, true);
        return;
    }

    // Takes one event at a time until the stream ends or fails. Waiting happens inside
    // guard.await, while translate() runs with the guard held and may touch the turn's state
    // freely.
    for (auto iterator = stream->makeIterator();;) {
        std::optional<StreamEvent> event;
        try {
            event = guard.await([&] { return iterator.next(); });
            // A stream ends quietly for a cancelled consumer, and an element may still have been taken as the
            // cancellation came: either way the turn ends as cancelled, with nothing more published.
            Platform::Concurrency::checkCancellation();
            if (event) {
                translate(*event);
            }
        } catch (...) {
            // The stream failed, or what an event brought could not be taken (no memory left for a long reply's
            // text): the turn ends, failed.
            streamFailed(std::current_exception());
            break;
        }
        if (!event) {
            // The stream ended by itself. The last failed seal seen by replyCompleted() says
            // whether the turn was cut short; with another kind, or none, no failure is published
            // here and the turn simply completes.
            if (sealKind_ == RuvoHarness::TurnSealBlock::FailureKind::maxTurns.rawValue) {
                publishFailure(TurnFailureReason::known(TurnFailureReason::Kind::stepLimitReached));
            } else if (sealKind_ == RuvoHarness::TurnSealBlock::FailureKind::truncated.rawValue) {
                publishFailure(TurnFailureReason::known(TurnFailureReason::Kind::replyTruncated));
            } else if (sealKind_ == RuvoHarness::TurnSealBlock::FailureKind::streamIncomplete.rawValue) {
                // The reply ended without its closing event, the connection intact (a lost connection fails the
                // stream instead): the text that arrived stays, and the chat says the reply could not be finished.
                publishFailure(TurnFailureReason::generic(RuvoHarness::APIErrorSeal::streamIncomplete().detail));
            }
            break;
        }
    }
    // The engine's turn ends with its stream, before the next one can start.
    stream.reset();
    endTurn(guard, true);
}

void RuvoHarnessChatUsecase::streamFailed(const std::exception_ptr& error) {
    // Only an outcome still at completed is changed: if stop() has already recorded stoppedByUser
    // and the stream then fails, the user's stop stands.
    if (turnMeasure_ && turnMeasure_->outcome == TurnOutcome::completed) {
        turnMeasure_->outcome = TurnOutcome::failed;
        turnMeasure_->errorClass = TurnErrorClass::other;
    }
    // A cancelled turn publishes no partial text and no failure; the caller still ends it.
    if (Platform::Core::holds<Platform::Concurrency::CancellationError>(error)) {
        return;
    }
    try {
        // The partial text goes out first, so the chat shows it above the failure. It is not
        // searched for a reply suggestion, as the reply is unfinished.
        flushAssistantText(false, std::nullopt);
    } catch (...) {
        // The text that arrived cannot be kept where the failure is that no memory is left for it: it goes, and
        // its memory with it, so that the failure can be told.
        assistantTextBuffer_ = std::string();
    }
    publishFailure(failureReason(error));
}

// Purges, reports and then closes the turn. Each step before closeTurn() catches its own errors,
// because a turn that is not closed would keep send() refusing queries.
void RuvoHarnessChatUsecase::endTurn(Guard& guard, bool purge) {
    if (purge) {
        guard.await([&] {
            try {
                purge_(chatCanonical_);
            } catch (...) {
                // A copy left behind only costs disk space until the next purge.
            }
        });
    }
    // The reports are left out where they cannot be made (no memory left for a long reply's text): the turn ends
    // all the same.
    if (chatContent_ && turnContent_) {
        // Taken out of the field before the await below, so the same content cannot be reported
        // twice. Moving from an optional leaves it engaged, hence the reset.
        auto content = *std::move(turnContent_);
        turnContent_.reset();
        try {
            // A turn without visible reply text reports no answer. Several replies are sent as one
            // text, with a blank line between them.
            if (!content.replies.empty()) {
                ChatContentEvent event(
                    ChatContentEvent::AnswerSent{chatID_, activeTurnID_, Platform::Foundation::Date::now(),
                                                 joined(content.replies, "\n\n"), cachedEngineModelID_});
                guard.await([&] { chatContent_->report(event); });
            }
        } catch (...) {
            moduleLogger().log(std::current_exception(), "The turn's answer was left out of the chat's report");
        }
    }
    if (telemetry_ && turnMeasure_) {
        auto measure = *std::move(turnMeasure_);
        turnMeasure_.reset();
        try {
            std::optional<std::int64_t> contextTokens;
            std::optional<std::int64_t> contextWindow;
            // Without an engine, as when building it failed, the record is made with no context
            // figures.
            if (auto engine = cachedEngine_) {
                const auto state = guard.await([&] { return engine->contextState(); });
                contextTokens = state.estimatedTokens;
                contextWindow = state.contextWindow;
            }
            auto version = promptVersion_ ? promptVersion_() : std::nullopt;
            // Uses the count before it is raised, so the first reported turn has index 0, the same
            // number runTurn() logged at its start.
            auto record = measure.turnRecord(scope(), reportedTurns_, contextTokens, contextWindow,
                                             version ? TelemetryToken::make(*version) : std::nullopt);
            guard.await([&] { telemetry_->finishTurn(chatCanonical_, std::move(record)); });
        } catch (...) {
            moduleLogger().log(std::current_exception(), "The turn was left out of the telemetry");
        }
        // Raised even if the record could not be made, so a turn left out shows as a gap in the
        // indexes. Without telemetry the count stays at 0.
        ++reportedTurns_;
    }
    closeTurn();
}

// The order matters: the task is reset so that send() accepts a query again, turnCompleted goes
// out under the old id, and only then does a new id take its place. The next turn is announced at
// once, before its query exists.
void RuvoHarnessChatUsecase::closeTurn() {
    activeTurnTask_.reset();
    publish(TurnEvent::Kind::turnCompleted());
    activeTurnID_ = TurnID(UUID::random());
    publish(TurnEvent::Kind::turnStarted());
}

// MARK: translation

void RuvoHarnessChatUsecase::translate(const StreamEvent& event) {
    switch (event.kind()) {
    case StreamEvent::Case::assistantTextDelta:
        streamText(event.as<StreamEvent::AssistantTextDelta>()->text);
        return;
    case StreamEvent::Case::toolExecutionStarted:
        toolStarted(*event.as<StreamEvent::ToolExecutionStarted>());
        return;
    case StreamEvent::Case::toolExecutionCompleted:
        toolCompleted(*event.as<StreamEvent::ToolExecutionCompleted>());
        return;
    case StreamEvent::Case::assistantMessageComplete:
        replyCompleted(event.as<StreamEvent::AssistantMessageComplete>()->message);
        return;
    case StreamEvent::Case::compactionProgress:
        // A compaction goes to telemetry and is not shown in the chat.
        if (telemetry_) {
            const auto* progress = event.as<StreamEvent::CompactionProgress>();
            telemetry_->recordSummaryCompaction(chatCanonical_, progress->originalTokens, progress->newTokens);
        }
        return;
    case StreamEvent::Case::interrupted:
        stop();
        return;
    case StreamEvent::Case::error: {
        const auto& message = event.as<StreamEvent::Error>()->message;
        // As in streamFailed(), an outcome already recorded is kept.
        if (turnMeasure_ && turnMeasure_->outcome == TurnOutcome::completed) {
            turnMeasure_->outcome = TurnOutcome::failed;
            turnMeasure_->errorClass = TurnErrorClass::other;
        }
        flushAssistantText(false, std::nullopt);
        // The message's prefix is all that tells an authentication error from others here. The
        // event does not end the turn by itself; runTurn() goes on reading until the stream does.
        publishFailure(message.starts_with("Authentication failed:") ? TurnFailureReason::authentication(message)
                                                                     : TurnFailureReason::generic(message));
        return;
    }
    // These kinds publish nothing and leave the turn's state alone.
    case StreamEvent::Case::status:
    case StreamEvent::Case::assistantMessageStarted:
    case StreamEvent::Case::toolExecutionProgress:
    case StreamEvent::Case::retry:
        return;
    }
}

void RuvoHarnessChatUsecase::streamText(const std::string& delta) {
    if (turnMeasure_) {
        turnMeasure_->noteText(delta);
    }
    assistantTextBuffer_ += delta;
    // Worked out from the whole buffer each time, since a suggestion tag may arrive split over
    // several deltas. Listeners thus receive the full visible text so far, not the latest piece.
    auto visible = ReplySuggestionTag::visiblePart(assistantTextBuffer_);
    if (visible.empty() || streamThrottle_.lastSnapshot == visible) {
        return;
    }
    const auto now = now_();
    // Text skipped here is not lost, as the next snapshot or the final flush contains it. With
    // deltas at 0, 30 and 60 ms, snapshots go out at 0 and 60, the second including what came at
    // 30.
    if (streamThrottle_.lastEmission && now - *streamThrottle_.lastEmission < throttleInterval) {
        return;
    }
    streamThrottle_.lastEmission = now;
    streamThrottle_.lastSnapshot = visible;
    publish(TurnEvent::Kind::assistantTextStreamed(std::move(visible)));
}

void RuvoHarnessChatUsecase::toolStarted(const StreamEvent::ToolExecutionStarted& event) {
    if (turnMeasure_) {
        turnMeasure_->noteToolStart(event.id, event.name, event.input);
    }
    auto call = harnessToolCall(event.id, event.name, toolParameters(event.input));
    // Kept until the completion, which takes the parameters from here. A repeated id replaces the
    // earlier call.
    pendingToolCalls_.insert_or_assign(event.id, call);
    publish(
        TurnEvent::Kind::toolCallProgress(ToolCallProgress{call, ToolCallExecutionState::executing(), std::nullopt}));
}

void RuvoHarnessChatUsecase::toolCompleted(const StreamEvent::ToolExecutionCompleted& event) {
    if (turnMeasure_) {
        auto completion = turnMeasure_->completion(event.result, event.id);
        if (telemetry_) {
            telemetry_->recordToolCompletion(chatCanonical_, event.id, event.name, std::move(completion));
        }
    }
    // Extracting removes the entry as well. A completion whose start was not seen still gets a
    // call, though one without parameters.
    auto pending = pendingToolCalls_.extract(event.id);
    auto call = pending ? std::move(pending.mapped()) : harnessToolCall(event.id, event.name, {});

    using Status = ToolCallResult::ExecutionStatus;
    Status status = Status::success;
    const auto code = metadataString(event.result, "sparrowick_code");
    // A result carrying one of the held card codes stays a success whatever status the engine gave
    // it. For instance, a failure with such a code is shown as finished successfully and skips the
    // display text rule for failures below.
    if (!(code && heldCardCodes().contains(*code))) {
        switch (event.result.status.kind()) {
        case RuvoHarness::ToolResultBlock::Status::Case::success:
            status = Status::success;
            break;
        case RuvoHarness::ToolResultBlock::Status::Case::failure:
            status = Status::failure;
            break;
        // An interrupted call is shown the same way as a cancelled one.
        case RuvoHarness::ToolResultBlock::Status::Case::cancelled:
        case RuvoHarness::ToolResultBlock::Status::Case::interrupted:
            status = Status::cancelled;
            break;
        }
    }
    // Sorted keys give the same text for the same content, whatever order the keys came in.
    static const Platform::Foundation::JSONEncoder sortedKeys({.sortedKeys = true});
    std::vector<std::string> parts;
    parts.reserve(event.result.blocks.size());
    for (const auto& part : event.result.blocks) {
        parts.push_back(part.flattened(sortedKeys));
    }
    auto displayText = metadataString(event.result, "sparrowick_display_text");
    // A failed call without a display text of its own gets an empty one, while for other statuses
    // it stays unset.
    if (!displayText && status == Status::failure) {
        displayText = "";
    }
    // Copies the parameters out of call, which the publish below moves from; the two statements
    // cannot change places.
    ToolCallResult result{Phantom<ToolCall, std::string>(event.id),
                          status,
                          joined(parts, "\n"),
                          call.parameters(),
                          std::nullopt,
                          {},
                          std::move(displayText)};
    publish(TurnEvent::Kind::toolCallProgress(
        ToolCallProgress{std::move(call), ToolCallExecutionState::finished(std::move(result)), std::nullopt}));
}

void RuvoHarnessChatUsecase::replyCompleted(const RuvoHarness::ConversationMessage& message) {
    if (turnMeasure_) {
        turnMeasure_->noteMessage(message);
    }
    // Searched from the back, because the last seal decides. The search stops there even if that
    // seal is no failure or names no kind, and sealKind_ then keeps its value.
    for (auto block = message.content.rbegin(); block != message.content.rend(); ++block) {
        if (const auto* seal = block->as<RuvoHarness::TurnSealBlock>()) {
            if (seal->reason == RuvoHarness::TurnSealBlock::Reason::failed) {
                if (const auto kind = seal->meta.find(std::string(RuvoHarness::TurnSealBlock::MetaKey::kind));
                    kind != seal->meta.end()) {
                    sealKind_ = kind->second;
                }
            }
            break;
        }
    }
    std::optional<RuvoHarness::ToolUseBlock> toolUse;
    if (control_) {
        // A selection change found in the message travels with the reply text, so that
        // flushAssistantText() publishes both as one message.
        toolUse = control_->firstSelectionChange(message);
    }
    flushAssistantText(true, toolUse);
}

void RuvoHarnessChatUsecase::stop() {
    if (turnMeasure_) {
        // Set without a test, unlike in streamFailed(): a stop by the user replaces any outcome
        // recorded before.
        turnMeasure_->outcome = TurnOutcome::stoppedByUser;
    }
    if (control_) {
        control_->markStopped();
    }
    // The text so far comes before the cancelled message, and an unfinished reply yields no
    // suggestion.
    flushAssistantText(false, std::nullopt);
    publishSystemMessage(SystemMessageContent::Kind::cancelled());
}

void RuvoHarnessChatUsecase::flushAssistantText(bool parsingSuggestion,
                                                const std::optional<RuvoHarness::ToolUseBlock>& toolUse) {
    // Reset even when there is no text, so the first snapshot of the next reply is not held back
    // by the one before.
    streamThrottle_ = {};
    if (assistantTextBuffer_.empty()) {
        return;
    }
    ReplySuggestionTag::Split split;
    // Only a completed reply is split into text and suggestion. For a partial one just the visible
    // part is kept, so a half-received tag does not reach the chat.
    if (parsingSuggestion) {
        split = ReplySuggestionTag::split(assistantTextBuffer_);
    } else {
        split.visibleText = ReplySuggestionTag::visiblePart(assistantTextBuffer_);
    }
    // Emptied before anything is published, so the next reply of the same turn starts from
    // nothing.
    assistantTextBuffer_.clear();
    if (!split.visibleText.empty()) {
        if (turnContent_) {
            turnContent_->replies.push_back(split.visibleText);
        }
        const Phantom<AnyChatMessage, UUID> id(UUID::random());
        // The tool use is published only along with visible text; with none, no message is made
        // for it.
        if (toolUse) {
            publish(TurnEvent::Kind::message(AnyChatMessage(ChatMessage<ToolCallReply>(
                id, chatID_, activeTurnID_,
                ToolCallReply{split.visibleText,
                              harnessToolCall(toolUse->id, toolUse->name, toolParameters(toolUse->input))}))));
        } else {
            publish(TurnEvent::Kind::message(AnyChatMessage(
                ChatMessage<AssistantReply>(id, chatID_, activeTurnID_, AssistantReply{split.visibleText, {}}))));
        }
    }
    // Stands outside the text's test, so a reply made up of a suggestion alone still publishes it,
    // and one with text publishes it after the message.
    if (split.suggestion) {
        publish(TurnEvent::Kind::replySuggested(*split.suggestion));
    }
}

// MARK: conversions

TurnFailureReason RuvoHarnessChatUsecase::failureReason(const std::exception_ptr& error) {
    using Kind = TurnFailureReason::Kind;
    // Rethrown so that the handlers can sort the error by type. The first that matches wins, so
    // the general std::exception handler must stay below the specific ones.
    try {
        std::rethrow_exception(error);
    } catch (const TurnLimitReached& limit) {
        return TurnFailureReason::known(limit.limit() == TurnLimitReached::Limit::tokens ? Kind::tokenBudgetReached
                                                                                         : Kind::timeLimitReached);
    } catch (const APIError& apiError) {
        logHarnessFailure(apiError);
        switch (apiError.kind()) {
        case APIError::Case::authentication:
            return TurnFailureReason::authentication(apiError.description());
        case APIError::Case::permissionDenied:
            return TurnFailureReason::known(Kind::permissionDenied);
        case APIError::Case::rateLimit:
            return TurnFailureReason::known(Kind::rateLimited);
        case APIError::Case::quotaExceeded:
            return TurnFailureReason::known(Kind::quotaExceeded);
        case APIError::Case::network:
            return TurnFailureReason::known(Kind::network);
        case APIError::Case::unhandledResponse:
            // Size is tested first because 413 and 400 also count as refusals. So 413 gives
            // tokenBudgetReached, 404 gives permissionDenied and 503 falls through to the generic
            // reason. Both tests dereference failure(), so an unhandledResponse error must carry
            // one.
            if (isRefusedForSize(*apiError.failure())) {
                return TurnFailureReason::known(Kind::tokenBudgetReached);
            }
            if (isRefusal(apiError.failure()->status)) {
                return TurnFailureReason::known(Kind::permissionDenied);
            }
            return TurnFailureReason::generic(apiError.description());
        case APIError::Case::requestFailed:
        case APIError::Case::invalidResponse:
            return TurnFailureReason::generic(apiError.description());
        }
        return TurnFailureReason::generic(apiError.description());
    } catch (const Platform::HTTP::URLError&) {
        return TurnFailureReason::known(Kind::network);
    } catch (const Platform::Core::Error& other) {
        return TurnFailureReason::generic(other.description());
    } catch (const std::exception& other) {
        return TurnFailureReason::generic(other.what());
    } catch (...) {
        return TurnFailureReason::generic("Unknown error");
    }
}

ToolParameters RuvoHarnessChatUsecase::toolParameters(const JSONValue::Object& input) {
    ToolParameters parameters;
    for (const auto& [key, value] : input) {
        // A key whose value has no counterpart is left out: {"path": "a", "limit": null} gives
        // path alone.
        if (auto converted = toolParameterValue(value)) {
            parameters.insert_or_assign(key, *std::move(converted));
        }
    }
    return parameters;
}

} // namespace RuvoHarnessAdapter
