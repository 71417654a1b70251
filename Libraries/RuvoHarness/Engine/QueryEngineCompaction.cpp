// Summarising inside the query engine: automatically before new messages are appended, and on request.

#include <RuvoHarness/Engine/ContextFit.hpp>
#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Tools/ToolProviding.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Core/Error.hpp>

#include <algorithm>
#include <exception>

namespace RuvoHarness {

// Must run before `pending` is appended, so that the checkpoint lands ahead of those messages and
// the summary leaves them out. No failure leaves this method by way of the summary or the persist,
// so the caller goes on to append `pending` either way.
void QueryEngine::compactIfNeeded(Guard& guard, const std::vector<ConversationMessage>& pending,
                                  const RoundContext& round, const Continuation& continuation) {
    const TurnSettings& settings = round.settings;
    if (!settings.compactorConfig.summarization.isEnabled) {
        return;
    }
    // After three failures in a row the engine stops trying by itself; `compact` does not pass
    // through this check.
    if (summarizer_->consecutiveFailures() > 2) {
        return;
    }
    const std::vector<ConversationMessage> working = afterLastCompactionCheckpoint(transcript_.messages);
    // True for an empty list as well, so neither an empty conversation nor one that is just a
    // checkpoint gets summarised.
    if (std::ranges::all_of(working, &ConversationMessage::isCompactionCheckpoint)) {
        return;
    }
    // The instruction tokens are 0 because this measures an ordinary request; `summarize` fills
    // them in.
    const CompactionContext context{settings.model, round.systemPromptTokens, settings.maxTokens, 0};
    const std::shared_ptr<ConversationCompactor> compactor = compactor_;
    // Only the token count is used and the compacted messages are dropped. The local pointer keeps
    // the compactor alive while the lock is released.
    const std::int64_t newTokens = guard.await([&] { return compactor->compact(working, context).newTokens; });
    const std::int64_t pendingTokens = TokenEstimator::estimate(pending, settings.model.vendor());
    const std::int64_t threshold =
        settings.compactorConfig.summarizationThreshold(settings.model.contextWindow(), settings.maxTokens);
    // Reaching the threshold is enough: with a threshold of 100,000 and 90,000 tokens after
    // compacting, 9,999 pending tokens return here and 10,000 lead to a summary.
    if (newTokens + pendingTokens < threshold) {
        return;
    }

    CompactionResult result;
    try {
        result = summarize(guard, std::nullopt, round, pending);
    } catch (const Platform::Concurrency::CancellationError&) {
        // Swallowed so that the caller still appends `pending`; `runRounds` checks for
        // cancellation afterwards.
        return;
    } catch (...) {
        continuation.yield(StreamEvent::status("Compaction failed (" +
                                               Platform::Core::describe(std::current_exception()) +
                                               "); cropping the conversation instead"));
        return;
    }
    // The summary stands once its checkpoint is in the transcript; a checkpoint that fails to persist here is
    // written by the turn's next persist.
    try {
        persist(guard);
    } catch (const Platform::Concurrency::CancellationError&) {
        return;
    } catch (...) {
    }
    continuation.yield(StreamEvent::compactionProgress(result.originalTokens, result.newTokens));
}

// Everything that can fail through a model call or cancellation comes before the checkpoint is
// appended, so a failed summary leaves the transcript as it was.
CompactionResult QueryEngine::summarize(Guard& guard, const std::optional<std::string>& instructions,
                                        const RoundContext& round, const std::vector<ConversationMessage>& pending) {
    const TurnSettings& settings = round.settings;
    const ModelVendor& vendor = settings.model.vendor();
    const std::vector<ConversationMessage> working = afterLastCompactionCheckpoint(transcript_.messages);
    const std::int64_t instructionTokens = TokenEstimator::estimate(compactionInstructions(instructions));
    const CompactionContext context{settings.model, round.systemPromptTokens, settings.maxTokens, instructionTokens};
    const std::shared_ptr<ConversationCompactor> compactor = compactor_;
    CompactionResult cropped = guard.await([&] { return compactor->crop(working, context); });
    // Counted over the uncropped messages, so the reported saving is measured against the full
    // working conversation.
    const std::int64_t tokensBefore = round.systemPromptTokens + TokenEstimator::estimate(working, vendor);

    const std::vector<std::string> callable(round.partition.callableToolNames.begin(),
                                            round.partition.callableToolNames.end());
    std::vector<JSONValue> tools = guard.await([&] { return toolRegistry_->apiSchemas(callable); });
    // The instruction message costs its text and a message's overhead.
    const std::int64_t room =
        ContextFit::messageRoom(settings.model, settings.maxTokens,
                                round.systemPromptTokens + instructionTokens + 4 + ContextFit::schemaTokens(tools));
    // The crop above knew nothing of the tool schemas. With 3,000 system, 500 instruction and
    // 6,000 schema tokens, `messageRoom` was told to reserve 9,504.
    std::vector<ConversationMessage> summarized = ContextFit::cutToFit(std::move(cropped.messages), room, vendor);
    const CompactionRequest request{std::move(summarized), settings.model, round.systemPrompt,
                                    settings.maxTokens,    instructions,   std::move(tools)};
    const Summary summary = guard.await([&] { return summarizer_->summarize(request); });
    // A cancellation that came in during the call discards the finished summary.
    Platform::Concurrency::checkCancellation();

    ConversationMessage checkpoint =
        ConversationMessage::compactionCheckpoint(summary.text, settings.model.wireModelID());
    // A transcript is read back in time order, and the messages that wait for the checkpoint were made before the
    // summary came back: stamped later than one of them, the checkpoint would fall after it and leave it out.
    for (const ConversationMessage& message : pending) {
        // With pending messages made at second 5 and second 7 and a summary back at second 20, the
        // checkpoint is stamped second 5. Without pending messages it keeps its own time.
        checkpoint.createdAt = std::min(checkpoint.createdAt, message.createdAt);
    }
    transcript_.messages.push_back(std::move(checkpoint));
    // The old usage described the conversation before the summary.
    lastTurnUsageState_ = UsageSnapshot::zero();
    std::vector<ConversationMessage> kept = afterLastCompactionCheckpoint(transcript_.messages);
    const std::int64_t tokensAfter = round.systemPromptTokens + TokenEstimator::estimate(kept, vendor);
    return CompactionResult{tokensBefore, tokensAfter, std::move(kept), summary.usage};
}

} // namespace RuvoHarness
