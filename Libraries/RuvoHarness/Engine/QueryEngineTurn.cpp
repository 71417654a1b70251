// The turn loop of the query engine: what runs inside a turn's task.

#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Engine/RuvoHarnessVersion.hpp>
#include <RuvoHarness/Engine/ToolBatchRunner.hpp>
#include <RuvoHarness/Model/APIClient.hpp>
#include <RuvoHarness/Model/APIClientError.hpp>
#include <RuvoHarness/Model/APIErrorSeal.hpp>
#include <RuvoHarness/Model/ConversationMessageBuilder.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <exception>
#include <utility>

namespace RuvoHarness {

namespace {

using Platform::Concurrency::CancellationError;
using Platform::Concurrency::checkCancellation;
using Platform::Foundation::UUID;

// An absent stop reason compares unequal to both strings, so it counts as neither truncated nor
// done.
bool isTruncation(const std::optional<std::string>& stopReason) {
    return stopReason == "max_tokens" || stopReason == "length";
}

bool isModelDone(const std::optional<std::string>& stopReason) {
    return stopReason == "end_turn" || stopReason == "stop_sequence";
}

} // namespace

// Holds the actor lock for the whole turn, except inside `guard.await`. Each way out clears the
// run, persists, and finishes the stream.
void QueryEngine::runTurn(const std::shared_ptr<const SpanHandle>& span, const TurnTrigger& trigger,
                          const TurnSettings& settings, const Continuation& continuation,
                          const std::shared_ptr<InterruptionSignal>& signal, RunID runID) {
    RHTracer::currentSpan.withValue(span, [&] {
        auto guard = lock_.lock();
        try {
            appendPrompt(guard, trigger, settings, continuation);
            runRounds(guard, settings, signal, continuation);
            // Still needed after the rounds: final answers, truncated replies and turn-limit seals
            // are appended without being persisted there. If it throws, the handlers below persist
            // once more.
            persist(guard);
            clearRun(runID);
            span->endOk();
            continuation.finish();
        } catch (const CancellationError&) {
            span->endError(CancellationError());
            handleInterruption(guard, runID, *signal, continuation);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            clearRun(runID);
            try {
                persist(guard);
            } catch (...) {
                // The turn already fails with `error`.
            }
            span->endError(error);
            continuation.finish(error);
        }
    });
}

// For a pending tail nothing is added and the rounds start on the transcript as it is.
void QueryEngine::appendPrompt(Guard& guard, const TurnTrigger& trigger, const TurnSettings& settings,
                               const Continuation& continuation) {
    const MessageRequest* request = trigger.ifUserPrompt();
    if (!request) {
        return;
    }
    // An unanswered prompt or unanswered tool results are closed with a cancelled seal first, so
    // the new prompt never directly follows them.
    const TranscriptTail tail = transcript_.tail();
    if (tail == TranscriptTail::userMessage || tail == TranscriptTail::toolResults) {
        (void)transcript_.seal(TurnSealBlock::cancelled(false), UUID::random());
    }
    const ConversationMessage message =
        ConversationMessageBuilder(ConversationMessage::Role::user)
            .addSkill(request->skill)
            .addText(request->text)
            .addAttachments(request->attachments)
            .addOrigin(MessageOrigin{deviceContext(), std::nullopt, std::string(RuvoHarnessVersion::current),
                                     MessageOrigin::Source::user})
            .build();
    if (const auto& span = RHTracer::currentSpan.get()) {
        span->recordInputMessages(std::span(&message, 1));
    }
    const RoundContext round = makeRound(guard, settings);
    // The message is built but not yet in the transcript, so a summary made here covers just the
    // earlier conversation.
    compactIfNeeded(guard, {message}, round, continuation);
    transcript_.messages.push_back(message);
    // Stores the prompt before the first model request, so it is kept even if that request fails.
    persist(guard);
}

// A round is one model request plus the tools it asks for. Returning means the turn ended in an
// answer or a seal; cancellation, request failures and persisting errors are thrown to `runTurn`.
void QueryEngine::runRounds(Guard& guard, const TurnSettings& settings,
                            const std::shared_ptr<InterruptionSignal>& signal, const Continuation& continuation) {
    // The constructor stores `maxTurns` unchecked. With 0, the test at the end of the loop would
    // compare 1, 2, 3 and so on with 0 and never stop the turn.
    if (settings.maxTurns <= 0) {
        endWithTurnLimit(settings, continuation);
        return;
    }
    for (std::int64_t roundIndex = 0;; ++roundIndex) {
        checkCancellation();
        const RoundContext round = makeRound(guard, settings);
        const std::vector<ConversationMessage> working = afterLastCompactionCheckpoint(transcript_.messages);
        const std::shared_ptr<ConversationCompactor> compactor = compactor_;
        const APIMessageRequest request =
            guard.await([&] { return assembler_.makeRequest(working, round, *compactor); });

        // Chosen before the stream opens, so the started event, the finished reply and a seal for
        // a failed one share the same ID.
        const UUID messageID = UUID::random();
        continuation.yield(StreamEvent::assistantMessageStarted(messageID));
        std::optional<APIStreamEvent::MessageComplete> reply;

        try {
            const auto stream = apiClient_->streamMessage(request);
            auto events = stream.makeIterator();
            while (true) {
                // The lock is released for each wait, which lets other operations in between
                // events.
                std::optional<APIStreamEvent> event = guard.await([&] { return events.next(); });
                // An event that arrives together with a cancellation is dropped.
                checkCancellation();
                if (!event) {
                    break;
                }
                if (const auto* delta = event->ifTextDelta()) {
                    continuation.yield(StreamEvent::assistantTextDelta(delta->text));
                } else if (const auto* complete = event->ifMessageComplete()) {
                    reply = *complete;
                } else if (const auto* retry = event->ifRetry()) {
                    continuation.yield(
                        StreamEvent::retry(retry->message, retry->attempt, retry->maxAttempts, retry->delaySeconds));
                }
            }
            checkCancellation();
        } catch (const CancellationError&) {
            // Passes by the sealing handler below. Text already streamed is not kept in the
            // transcript; `handleInterruption` seals the unanswered prompt instead.
            throw CancellationError();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            const APIErrorSeal seal = APIErrorSeal::forError(error).value_or(
                APIErrorSeal{TurnSealBlock::FailureKind::apiError, Platform::Core::describe(error)});
            // Sealed before rethrowing, so that `runTurn` persists the failure along with the
            // conversation and then ends the stream with the error.
            const ConversationMessage sealed = transcript_.seal(seal.turnSeal(), messageID);
            continuation.yield(StreamEvent::assistantMessageComplete(sealed, UsageSnapshot::zero()));
            std::rethrow_exception(error);
        }

        // The stream ended without a complete message. Unlike a thrown error, this returns
        // normally, so the event stream finishes without an error.
        if (!reply) {
            const ConversationMessage sealed = transcript_.seal(APIErrorSeal::streamIncomplete().turnSeal(), messageID);
            continuation.yield(StreamEvent::assistantMessageComplete(sealed, UsageSnapshot::zero()));
            return;
        }

        ConversationMessage message = std::move(reply->message);
        message.messageID = messageID;
        // Stamped before the tools run, which also caps the time of a checkpoint made with this
        // reply pending.
        message.createdAt = Platform::Foundation::Date::now();
        lastTurnUsageState_ = reply->usage;
        const std::optional<std::string>& stopReason = reply->stopReason;
        const auto span = RHTracer::currentSpan.get();

        // Checked before the tool calls are read, so calls in a truncated reply are not run.
        if (isTruncation(stopReason)) {
            transcript_.messages.push_back(message);
            const ConversationMessage sealed =
                transcript_.seal(APIErrorSeal::truncated(*stopReason).turnSeal(), messageID);
            continuation.yield(StreamEvent::assistantMessageComplete(sealed, reply->usage));
            if (span) {
                span->recordOutputMessage(sealed, *stopReason);
            }
            return;
        }

        continuation.yield(StreamEvent::assistantMessageComplete(message, reply->usage));
        if (span) {
            span->recordOutputMessage(message, stopReason);
        }
        const std::vector<ToolUseBlock> calls = message.toolUses();
        // No tool calls ends the turn, whatever the stop reason says.
        if (calls.empty()) {
            transcript_.messages.push_back(std::move(message));
            return;
        }
        // The calls still run; the mismatch is only reported. The stop reason has a value here
        // because `isModelDone` is false without one.
        if (isModelDone(stopReason)) {
            continuation.yield(StreamEvent::status("Model stopped with reason: " + *stopReason));
        }

        std::vector<ContentBlock> results = runToolBatch(guard, calls, round, signal, continuation);
        // The reply stays out of the transcript while its tools run, then goes in together with
        // their results. A checkpoint therefore cannot fall between the two.
        std::vector<ConversationMessage> pending{std::move(message)};
        if (!results.empty()) {
            pending.push_back(ConversationMessage::toolResults(std::move(results), deviceContext()));
        }
        // Tests instead of throwing at once, because the tools have already run and their results
        // must be recorded first.
        if (Platform::Concurrency::isCancelled()) {
            transcript_.messages.insert(transcript_.messages.end(), pending.begin(), pending.end());
            throw CancellationError();
        }
        compactIfNeeded(guard, pending, round, continuation);
        transcript_.messages.insert(transcript_.messages.end(), pending.begin(), pending.end());
        // Catches a cancellation that `compactIfNeeded` swallowed, now that the messages are in
        // the transcript.
        checkCancellation();
        persist(guard);

        // With `maxTurns` 3, the third round has index 2 and stops here after its tools. A third
        // round without tool calls has already returned as an ordinary answer.
        if (roundIndex + 1 == settings.maxTurns) {
            endWithTurnLimit(settings, continuation);
            return;
        }
    }
}

// The context takes the transcript without the reply that made these calls. Configuration and
// messages are gathered under the lock, which is then released while the tools run.
std::vector<ContentBlock> QueryEngine::runToolBatch(Guard& guard, const std::vector<ToolUseBlock>& calls,
                                                    const RoundContext& round,
                                                    const std::shared_ptr<InterruptionSignal>& signal,
                                                    const Continuation& continuation) {
    const std::optional<DeferredToolsConfig>& deferred = deferredToolsResolver_.config();
    ToolExecutionContext context(cwd_, sessionID_, round.settings.model, session_, transcript_.messages,
                                 userInteractionDelegate_, signal, toolRegistry_,
                                 deferred ? std::make_shared<const DeferredToolsConfig>(*deferred) : nullptr,
                                 toolConcurrencyConfig_);
    const TurnSettings& settings = round.settings;
    const std::int64_t threshold =
        settings.compactorConfig.toolResultOffloadThreshold.resolve(settings.model.contextWindow(), settings.maxTokens);
    const ToolBatchRunner runner(toolRegistry_, permissionGate_, std::move(context), round.partition.isDeferringActive,
                                 round.partition.callableToolNames, ToolResultOffloader(threshold, 2000),
                                 ToolCallPool(*toolConcurrencyConfig_));
    return guard.await([&] { return runner.run(calls, continuation); });
}

// No request belongs to this message, so it sends its own started and complete events around the
// seal.
void QueryEngine::endWithTurnLimit(const TurnSettings& settings, const Continuation& continuation) {
    const UUID messageID = UUID::random();
    continuation.yield(StreamEvent::assistantMessageStarted(messageID));
    const ConversationMessage sealed = transcript_.seal(
        TurnSealBlock::failed(TurnSealBlock::FailureKind::maxTurns.rawValue,
                              "Reached max_turns (" + std::to_string(settings.maxTurns) + "); stopping"),
        messageID);
    continuation.yield(StreamEvent::assistantMessageComplete(sealed, UsageSnapshot::zero()));
}

void QueryEngine::handleInterruption(Guard& guard, RunID runID, const InterruptionSignal& signal,
                                     const Continuation& continuation) {
    const bool force = signal.isForce();
    // Tool results at the tail are left unsealed here; `appendPrompt` seals them when the next
    // prompt arrives.
    if (transcript_.tail() == TranscriptTail::userMessage) {
        (void)transcript_.seal(TurnSealBlock::cancelled(force), UUID::random());
    }
    continuation.yield(StreamEvent::interrupted("Interrupted by user.", force));
    clearRun(runID);
    try {
        persist(guard);
    } catch (...) {
        // An interrupted turn normally ends its stream without an error; a failed persist is the
        // exception.
        continuation.finish(std::current_exception());
        return;
    }
    continuation.finish();
}

} // namespace RuvoHarness
