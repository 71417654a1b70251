#pragma once

#include <RuvoHarness/Model/APIStreamEvent.hpp>
#include <RuvoHarness/Model/Model.hpp>

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoHarnessGateway {

/// A failure of a chat-completions stream that the aggregator reports.
class OpenAIAggregatorError final : public Platform::Core::Error {
public:
    enum class Kind { serverError, invalidToolArguments };

    /// "OpenAI API error: <message>".
    [[nodiscard]] static OpenAIAggregatorError serverError(std::string message) {
        return {Kind::serverError, std::move(message)};
    }
    /// "Invalid OpenAI tool arguments: <detail>".
    [[nodiscard]] static OpenAIAggregatorError invalidToolArguments(std::string detail) {
        return {Kind::invalidToolArguments, std::move(detail)};
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] std::string description() const override {
        return (kind_ == Kind::serverError ? "OpenAI API error: " : "Invalid OpenAI tool arguments: ") + detail_;
    }

private:
    OpenAIAggregatorError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

/// Folds the chunks of one chat-completions stream into text deltas and one finished message. One per stream,
/// used by one task.
class OpenAIStreamAggregator {
public:
    struct PartialToolCall {
        std::string id;
        std::string name;
        std::string arguments;
    };

    OpenAIStreamAggregator(RuvoHarness::Model model, std::optional<std::string> requestID)
        : model_(std::move(model)), requestID_(std::move(requestID)) {}

    /// The events of one chunk's data; "[DONE]" (spaces and tabs trimmed, line breaks not) finishes. Data that is
    /// not a JSON object is skipped. Throws `OpenAIAggregatorError`.
    [[nodiscard]] std::vector<RuvoHarness::APIStreamEvent> handle(std::string_view data);
    /// The one `messageComplete`, or nothing once done. Throws `invalidToolArguments` for arguments that are not a
    /// JSON object, unless the finish reason is "length" (the call is then dropped).
    [[nodiscard]] std::vector<RuvoHarness::APIStreamEvent> finish();

    [[nodiscard]] bool done() const { return done_; }
    [[nodiscard]] const std::optional<std::string>& finishReason() const { return finishReason_; }

private:
    RuvoHarness::Model model_;
    std::optional<std::string> requestID_;
    std::string contentBuffer_;
    std::string reasoningBuffer_;
    std::map<std::int64_t, PartialToolCall> toolCalls_;
    std::optional<std::string> finishReason_;
    RuvoHarness::UsageSnapshot usage_;
    bool done_ = false;
    std::optional<std::string> respondingModel_;
};

} // namespace RuvoHarnessGateway
