/*
 * Accumulates the counts, lengths, timings and outcome of one turn from the events passed in. The
 * constructor fixes the start time and prompt length, the note methods update the tally as the
 * turn runs, and `turnRecord` copies it out without changing it. `noteToolStart` must come before
 * `completion` for the same call, since it leaves the repeat mark that `completion` takes. There
 * is no lock, so calls on one instance must not overlap.
 */
#include <RuvoHarnessAdapter/Telemetry/TurnMeasure.hpp>

#include <RuvoHarnessAdapter/Control/HeldCardCodes.hpp>
#include <RuvoHarnessAdapter/Tools/ToolOutcomeMetadata.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <exception>

namespace RuvoHarnessAdapter {

using RuvoDomain::TelemetryToken;
using RuvoDomain::ToolCallOutcome;
using RuvoDomain::TurnErrorClass;
using RuvoDomain::TurnOutcome;
using RuvoHarness::TurnSealBlock;

namespace {

// Counts grapheme clusters, not bytes: an "e" followed by a combining acute accent is three bytes
// in UTF-8 but counts as one.
std::int64_t characters(std::string_view text) {
    return static_cast<std::int64_t>(Platform::Foundation::Unicode::graphemeCount(text));
}

// Matches by raw text, so a class is found only if its raw value equals the kind's exactly. A
// missing or unmatched kind becomes `other`.
TurnErrorClass errorClass(const std::optional<TurnSealBlock::FailureKind>& kind) {
    if (kind) {
        for (const auto candidate : RuvoDomain::allTurnErrorClasses) {
            if (Platform::Foundation::rawValue(candidate) == kind->rawValue) {
                return candidate;
            }
        }
    }
    return TurnErrorClass::other;
}

} // namespace

// `startedAt` is declared before `now_`, so the `now` parameter is called before it is moved from.
// A workflow name that cannot form a token leaves `workflow` empty.
TurnMeasure::TurnMeasure(std::string_view queryText, const std::optional<std::string>& workflowName,
                         std::optional<RuvoDomain::ChatRequestSource> requestSource, Now now)
    : startedAt(now()), promptLength(characters(queryText)),
      workflow(workflowName ? TelemetryToken::make(*workflowName) : std::nullopt), source(requestSource),
      now_(std::move(now)) {}

void TurnMeasure::noteText(std::string_view text) {
    // An empty piece must not count as the first text, or the time to first token would come out
    // too short.
    if (!firstTextAt && !text.empty()) {
        firstTextAt = now_();
    }
    replyLength += characters(text);
}

void TurnMeasure::noteToolStart(const std::string& id, const std::string& name,
                                const RuvoHarness::JSONValue::Object& input) {
    ++toolCalls;
    std::string json;
    try {
        json = RuvoHarness::defaultJSONEncoder().encode(RuvoHarness::JSONValue(input));
    } catch (const std::exception&) {
    }
    std::string signature = name;
    // The separator keeps name and input apart, so that name "ab" with "c" cannot equal name "a"
    // with "bc".
    signature.push_back('\0');
    signature += json;
    // Only the immediately preceding call is compared: in the sequence A, A, B, A just the second
    // call is marked.
    if (lastCall_ == signature) {
        repeats_.insert(id);
    }
    lastCall_ = std::move(signature);
}

HarnessTelemetryCollector::ToolCompletion TurnMeasure::completion(const RuvoHarness::ToolResultBlock& result,
                                                                  const std::string& callID) {
    const auto metadata = readOutcomeMetadata(result.metadata);
    HarnessTelemetryCollector::ToolCompletion completion{ToolCallOutcome::success, std::nullopt, {}, false};
    switch (result.status.kind()) {
    case RuvoHarness::ToolResultBlock::Status::Case::success:
        completion.outcome = ToolCallOutcome::success;
        break;
    case RuvoHarness::ToolResultBlock::Status::Case::cancelled:
        completion.outcome = ToolCallOutcome::cancelled;
        break;
    case RuvoHarness::ToolResultBlock::Status::Case::interrupted:
        completion.outcome = ToolCallOutcome::interrupted;
        break;
    case RuvoHarness::ToolResultBlock::Status::Case::failure:
        // A failure whose code is one of the held card codes is reported as held; one without a
        // code stays a failure.
        completion.outcome = metadata.code && heldCardCodes().contains(*metadata.code) ? ToolCallOutcome::held
                                                                                       : ToolCallOutcome::failure;
        break;
    }
    if (metadata.code) {
        completion.reason = TelemetryToken::make(*metadata.code);
    }
    for (const auto& key : metadata.argumentKeys) {
        // Keys that cannot form a token are left out, so the list may be shorter than the
        // metadata's.
        if (auto token = TelemetryToken::make(key)) {
            completion.argumentKeys.push_back(std::move(*token));
        }
    }
    // Erasing returns 1 for a marked call and 0 otherwise, so a second completion for the same ID
    // reports no repeat.
    completion.repeatsPrevious = repeats_.erase(callID) > 0;
    return completion;
}

void TurnMeasure::noteMessage(const RuvoHarness::ConversationMessage& message) {
    const auto& content = message.content;
    // `all_of` is true for an empty range, so the emptiness check makes a message without content
    // still count as a model call. A message of seals alone does not.
    const bool onlySeals =
        !content.empty() && std::ranges::all_of(content, [](const auto& block) { return block.isTurnSeal(); });
    if (!onlySeals) {
        ++modelCalls;
    }
    const TurnSealBlock* seal = nullptr;
    for (const auto& block : content) {
        if (const auto* candidate = block.template as<TurnSealBlock>()) {
            seal = candidate;
        }
    }
    if (seal == nullptr) {
        return;
    }
    if (seal->reason == TurnSealBlock::Reason::cancelled) {
        outcome = TurnOutcome::stoppedByUser;
        return;
    }
    if (seal->reason != TurnSealBlock::Reason::failed) {
        return;
    }
    const auto kind = seal->kind();
    if (kind == TurnSealBlock::FailureKind::maxTurns) {
        outcome = TurnOutcome::stepLimit;
    } else if (kind == TurnSealBlock::FailureKind::truncated) {
        outcome = TurnOutcome::tokenLimit;
    } else if (kind && kind->rawValue == "time_limit") {
        outcome = TurnOutcome::timeLimit;
    } else if (kind && kind->rawValue == "token_budget") {
        outcome = TurnOutcome::tokenBudget;
    } else if (outcome == TurnOutcome::completed) {
        outcome = TurnOutcome::failed;
        // The member `errorClass` hides the free function of the same name, hence the qualified
        // call.
        errorClass = RuvoHarnessAdapter::errorClass(kind);
    }
}

TurnMeasure::Record::Turn TurnMeasure::turnRecord(Record::Scope scope, std::int64_t index,
                                                  std::optional<std::int64_t> contextTokens,
                                                  std::optional<std::int64_t> contextWindow,
                                                  std::optional<TelemetryToken> promptVersion) const {
    const auto now = now_();
    std::optional<double> timeToFirstToken;
    if (firstTextAt) {
        // A clock that stepped back would give a negative interval, so -0.3 becomes 0.
        timeToFirstToken = std::max(0.0, firstTextAt->timeIntervalSince(startedAt));
    }
    // The values are positional. Neighbours such as `contextTokens` and `contextWindow` share a
    // type, so swapping them would still compile.
    return Record::Turn{std::move(scope),
                        startedAt,
                        std::max(0.0, now.timeIntervalSince(startedAt)),
                        outcome,
                        errorClass,
                        timeToFirstToken,
                        modelCalls,
                        toolCalls,
                        workflow,
                        source,
                        index,
                        promptLength,
                        replyLength,
                        contextTokens,
                        contextWindow,
                        std::move(promptVersion)};
}

} // namespace RuvoHarnessAdapter
