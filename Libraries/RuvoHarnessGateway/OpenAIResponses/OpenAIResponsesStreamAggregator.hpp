#pragma once

#include <RuvoHarness/Model/APIStreamEvent.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/Model.hpp>

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoHarnessGateway {

/// A failure of a responses stream that the aggregator reports.
class OpenAIResponsesAggregatorError final : public Platform::Core::Error {
public:
    enum class Kind { serverError, invalidToolArguments };

    /// "OpenAI Responses API error: <message>".
    [[nodiscard]] static OpenAIResponsesAggregatorError serverError(std::string message) {
        return {Kind::serverError, std::move(message)};
    }
    /// "Invalid OpenAI Responses tool arguments: <detail>".
    [[nodiscard]] static OpenAIResponsesAggregatorError invalidToolArguments(std::string detail) {
        return {Kind::invalidToolArguments, std::move(detail)};
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] std::string description() const override {
        return (kind_ == Kind::serverError ? "OpenAI Responses API error: "
                                           : "Invalid OpenAI Responses tool arguments: ") +
               detail_;
    }

private:
    OpenAIResponsesAggregatorError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

/// Folds the events of one responses stream into text deltas and, at its completion event, the finished message;
/// items are kept by id and ordered by their output index. One per stream, used by one task.
class OpenAIResponsesStreamAggregator {
public:
    OpenAIResponsesStreamAggregator(RuvoHarness::Model model, std::optional<std::string> requestID)
        : model_(std::move(model)), requestID_(std::move(requestID)) {}

    /// The events of one event's data; data that is not a JSON object with a "type" is skipped. Throws
    /// `OpenAIResponsesAggregatorError`.
    [[nodiscard]] std::vector<RuvoHarness::APIStreamEvent> handle(std::string_view data);
    /// The one `messageComplete`, or nothing once done.
    [[nodiscard]] std::vector<RuvoHarness::APIStreamEvent> finish();

    [[nodiscard]] bool done() const { return done_; }

    enum class ItemKind { text, functionCall, reasoning };
    struct PartialItem {
        ItemKind kind = ItemKind::text;
        std::int64_t outputIndex = 0;
        std::string text;
        std::string callID;
        std::string name;
        std::string arguments;
        std::string reasoningSummary;
        RuvoHarness::JSONValue::Array reasoningSummaryParts;
        std::optional<std::string> reasoningEncryptedContent;
    };

private:
    RuvoHarness::Model model_;
    std::optional<std::string> requestID_;
    std::map<std::string, PartialItem> items_;
    std::optional<std::string> status_;
    std::optional<std::string> incompleteReason_;
    RuvoHarness::UsageSnapshot usage_;
    bool done_ = false;
    std::optional<std::string> respondingModel_;
};

} // namespace RuvoHarnessGateway
