#pragma once

#include <RuvoHarness/Model/StreamCompletion.hpp>

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace RuvoHarnessGateway {

/// A failure of an Anthropic event stream that the aggregator reports.
class AnthropicAggregatorError final : public Platform::Core::Error {
public:
    enum class Kind { serverError, invalidJSON };

    /// "Anthropic API error: <message>".
    [[nodiscard]] static AnthropicAggregatorError serverError(std::string message) {
        return {Kind::serverError, std::move(message)};
    }
    /// "Invalid JSON: <text>", the text that failed to parse.
    [[nodiscard]] static AnthropicAggregatorError invalidJSON(std::string text) {
        return {Kind::invalidJSON, std::move(text)};
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const std::string& detail() const { return detail_; }
    [[nodiscard]] std::string description() const override {
        return (kind_ == Kind::serverError ? "Anthropic API error: " : "Invalid JSON: ") + detail_;
    }

private:
    AnthropicAggregatorError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

/// Folds the events of one Anthropic Messages stream into text deltas and, at each "message_stop", the finished
/// reply. One per stream, used by one task.
class AnthropicStreamAggregator {
public:
    struct TextDelta {
        std::string text;
    };
    using Output = std::variant<TextDelta, RuvoHarness::StreamCompletion>;

    AnthropicStreamAggregator() = default;

    /// The outputs of one event (at most one). Throws `AnthropicAggregatorError`, or the JSON reader's
    /// `DecodingError` for data that is not a JSON object or array.
    [[nodiscard]] std::vector<Output> consume(const std::optional<std::string>& event, std::string_view data) {
        std::vector<Output> outputs;
        consume(event, data, outputs);
        return outputs;
    }
    /// The same, appended to `outputs`, so that a caller reusing one list allocates nothing per event.
    void consume(const std::optional<std::string>& event, std::string_view data, std::vector<Output>& outputs);
    /// When `data` is a text delta of the compact form most events of a reply take, folds it as `consume` would
    /// and returns its text (valid until the next call; empty text gives no output there); otherwise none, having
    /// done nothing, and the event is for `consume`.
    [[nodiscard]] std::optional<std::string_view> consumeCompactTextDelta(std::string_view data);

    enum class BlockKind { text, toolUse, thinking, redacted, other };
    struct BlockState {
        BlockKind kind = BlockKind::other;
        std::string text;
        std::string toolUseId;
        std::string toolName;
        std::string toolInputJson;
        std::string signature;
        std::string data;
    };

private:
    template <typename View>
    void apply(const std::optional<std::string>& event, const View& root, std::vector<Output>& outputs);
    template <typename View> void applyDelta(const View& root, std::vector<Output>& outputs);
    template <typename View> void mergeUsage(const View& usage);
    /// The block at `index`, made of `kind` when it is new.
    BlockState& block(std::int64_t index, BlockKind kind);
    /// A text delta: appended to its block and handed out when not empty.
    void appendText(std::int64_t index, std::string_view text, std::vector<Output>& outputs);
    void appendToBlock(std::int64_t index, std::string_view text);
    [[nodiscard]] RuvoHarness::StreamCompletion complete() const;

    /// The block a delta last went to, as deltas come in runs for one block. A map's nodes stay where they are,
    /// but a copied or moved aggregator looks its block up again.
    struct LastBlock {
        LastBlock() = default;
        LastBlock(const LastBlock&) {}
        LastBlock& operator=(const LastBlock&) {
            state = nullptr;
            return *this;
        }
        std::int64_t index = 0;
        BlockState* state = nullptr;
    };

    std::map<std::int64_t, BlockState> blocks_;
    LastBlock lastBlock_;
    std::optional<std::string> stopReason_;
    RuvoHarness::UsageSnapshot usage_;
    RuvoHarness::ConversationMessage::Role role_ = RuvoHarness::ConversationMessage::Role::assistant;
    std::optional<std::string> respondingModel_;
    std::string scratch_; // a text delta's decoded text when it holds escapes
};

/// The error a decoding stream ends with: an `APIClientError` unchanged, a loading error other than a cancellation
/// as `APIError::network`, any other error as `APIError::requestFailed` with its description.
[[nodiscard]] std::exception_ptr normalizedStreamError(const std::exception_ptr& error);

} // namespace RuvoHarnessGateway
