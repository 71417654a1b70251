#pragma once

#include <RuvoHarness/Model/APIClient.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/Model.hpp>
#include <RuvoHarness/Model/UsageSnapshot.hpp>
#include <RuvoHarness/Skills/Atomic.hpp>

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

/// What a summary request is made of.
struct CompactionRequest {
    /// The conversation to summarise.
    std::vector<ConversationMessage> messages;
    Model model;
    /// The round's composed system prompt, sent unchanged.
    std::optional<std::string> systemPrompt;
    std::int64_t maxTokens = 0;
    /// The user's extra instructions for this summary; absent or empty means none.
    std::optional<std::string> instructions;
    /// The round's tool schemas, sent unchanged; the request forbids their use.
    std::vector<JSONValue> tools;
};

/// Why a summary failed, apart from the provider's own errors.
class SummarizerError final : public Platform::Core::Error {
public:
    enum class Case { truncatedSummary, incompleteResponse, emptySummary, oversizedSummary };

    /// The reply was cut off by the output limit; `finishReason` as the provider gave it.
    [[nodiscard]] static SummarizerError truncatedSummary(std::string finishReason) {
        return SummarizerError(Case::truncatedSummary, std::move(finishReason));
    }
    [[nodiscard]] static SummarizerError incompleteResponse() { return SummarizerError(Case::incompleteResponse, {}); }
    [[nodiscard]] static SummarizerError emptySummary() { return SummarizerError(Case::emptySummary, {}); }
    /// Longer than the conversation it would replace, or than the window leaves for the next request.
    [[nodiscard]] static SummarizerError oversizedSummary() { return SummarizerError(Case::oversizedSummary, {}); }

    [[nodiscard]] Case kind() const { return case_; }
    [[nodiscard]] const std::string& finishReason() const { return finishReason_; }
    [[nodiscard]] std::string description() const override;

    friend bool operator==(const SummarizerError& a, const SummarizerError& b) {
        return a.case_ == b.case_ && a.finishReason_ == b.finishReason_;
    }

private:
    SummarizerError(Case kind, std::string finishReason) : case_(kind), finishReason_(std::move(finishReason)) {}

    Case case_;
    std::string finishReason_;
};

/// A summary written by the model and the provider usage it cost.
struct Summary {
    std::string text;
    UsageSnapshot usage;
};

/// The instruction text of a summary request: the compaction request, the user's instructions when there are any,
/// and the closing reminder, joined with a blank line.
[[nodiscard]] std::string compactionInstructions(const std::optional<std::string>& instructions);

/// Asks the model for a summary that replaces the conversation, and counts the failures in a row so that the
/// engine can stop asking.
class LLMCompactor {
public:
    static constexpr std::int64_t defaultFailureLimit = 3;

    explicit LLMCompactor(std::shared_ptr<APIClient> client, std::int64_t failureLimit = defaultFailureLimit)
        : client_(std::move(client)), failureLimit_(failureLimit), consecutiveFailures_(0) {}

    [[nodiscard]] std::int64_t failureLimit() const { return failureLimit_; }
    [[nodiscard]] std::int64_t consecutiveFailures() const { return consecutiveFailures_.value(); }

    /// Sends the sanitised messages and one instruction message, tools forbidden, and reads the stream to its end;
    /// the last complete message is the reply. Throws `SummarizerError` (none complete, cut off by the output limit,
    /// no text, a text that would not shrink the conversation or not fit the window), the stream's own error, or
    /// `CancellationError` when the task is cancelled, also when the stream ends quietly because of it. A success
    /// resets the failure count; any other error but cancellation adds one.
    [[nodiscard]] Summary summarize(const CompactionRequest& request);

private:
    [[nodiscard]] Summary requestSummary(const CompactionRequest& request);

    std::shared_ptr<APIClient> client_;
    std::int64_t failureLimit_;
    Atomic<std::int64_t> consecutiveFailures_;
};

} // namespace RuvoHarness
