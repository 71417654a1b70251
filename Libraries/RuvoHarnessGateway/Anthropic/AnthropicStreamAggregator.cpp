/*
 * Folds the events of one streamed reply into text deltas and a final message. `consume` tries a
 * quick scan for plain text deltas and otherwise parses the event, then hands it to `apply`
 * through one of two views with the same surface. Blocks gather in `blocks_` under their index,
 * while role, usage, stop reason and responding model are kept beside them. On "message_stop",
 * `complete` turns this state into the completion. The last function maps errors raised during
 * streaming to the client's error types.
 */
#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/Anthropic/AnthropicTextDeltaScan.hpp>

#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/AnthropicStopReason.hpp>
#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/ParsedDocument.hpp>
#include <Platform/HTTP/URLError.hpp>

namespace RuvoHarnessGateway {

using RuvoHarness::ContentBlock;
using RuvoHarness::JSONValue;
namespace Foundation = Platform::Foundation;

namespace {

constexpr std::string_view wireTag = "anthropic.messages";

/// Read access to a value of the tree the reader falls back to, shaped like the in-place parse.
class TreeView {
public:
    // A null pointer stands for a missing value. `find` on such a view gives another empty view,
    // so lookups can be chained without checks between them. The view owns nothing and must not
    // outlive the document.
    TreeView() = default;
    explicit TreeView(const Foundation::JSONValue* value) : value_(value) {}

    [[nodiscard]] bool isObject() const { return value_ && value_->objectValue(); }
    [[nodiscard]] TreeView find(std::string_view key) const {
        const Foundation::JSONObject* object = value_ ? value_->objectValue() : nullptr;
        return TreeView(object ? object->find(key) : nullptr);
    }
    [[nodiscard]] std::optional<std::string_view> stringValue() const {
        const auto* text = value_ ? value_->stringValue() : nullptr;
        return text ? std::optional<std::string_view>(*text) : std::nullopt;
    }
    [[nodiscard]] std::optional<std::int64_t> intValue() const { return value_ ? value_->intValue() : std::nullopt; }

private:
    const Foundation::JSONValue* value_ = nullptr;
};

/// The in-place parse with the same surface.
class TapeView {
public:
    explicit TapeView(Foundation::detail::ParsedValue value) : value_(value) {}

    [[nodiscard]] bool isObject() const {
        return value_.exists() && value_.kind() == Foundation::JSONValue::Kind::object;
    }
    [[nodiscard]] TapeView find(std::string_view key) const {
        // A lookup on anything but an object yields an empty value, which matches how `TreeView`
        // answers.
        return TapeView(isObject() ? value_.find(key) : Foundation::detail::ParsedValue());
    }
    [[nodiscard]] std::optional<std::string_view> stringValue() const {
        return value_.exists() ? value_.stringValue() : std::nullopt;
    }
    [[nodiscard]] std::optional<std::int64_t> intValue() const {
        return value_.exists() ? value_.intValue() : std::nullopt;
    }

private:
    Foundation::detail::ParsedValue value_;
};

template <typename View> std::string stringOrEmpty(const View& value) {
    return std::string(value.stringValue().value_or(std::string_view()));
}

template <typename View> void appendString(std::string& target, const View& value) {
    if (const auto text = value.stringValue()) {
        target.append(*text);
    }
}

} // namespace

void AnthropicStreamAggregator::consume(const std::optional<std::string>& event, std::string_view data,
                                        std::vector<Output>& outputs) {
    // Most events of a reply are text deltas in one compact form, read here without a parse.
    if (const auto delta = detail::scanTextDelta(data, scratch_)) {
        appendText(delta->index, delta->text, outputs);
        return;
    }
    // The views passed to `apply` read from this document, so whatever must last beyond the call
    // is copied into strings.
    const Foundation::detail::ParsedDocument document(data);
    if (const Foundation::JSONValue* tree = document.tree()) {
        // A bare scalar such as 5 is treated as corrupt data and throws. An array gets past this
        // test, but `apply` then ignores it because it is not an object.
        if (!tree->objectValue() && !tree->arrayValue()) {
            throw Foundation::DecodingError::dataCorrupted({}, "The top-level value is not an object or array.");
        }
        apply(event, TreeView(tree), outputs);
        return;
    }
    const auto kind = document.root().kind();
    if (kind != Foundation::JSONValue::Kind::object && kind != Foundation::JSONValue::Kind::array) {
        throw Foundation::DecodingError::dataCorrupted({}, "The top-level value is not an object or array.");
    }
    apply(event, TapeView(document.root()), outputs);
}

// Updates the state for one parsed event. Types that are not handled here fall through without
// effect, so events such as pings do no harm.
template <typename View>
void AnthropicStreamAggregator::apply(const std::optional<std::string>& event, const View& root,
                                      std::vector<Output>& outputs) {
    if (!root.isObject()) {
        return;
    }
    std::string_view type;
    // The type inside the payload wins over the event name, which serves only when the payload has
    // none.
    if (const auto named = root.find("type").stringValue()) {
        type = *named;
    } else if (event) {
        type = *event;
    }

    if (type == "content_block_delta") {
        applyDelta(root, outputs);
        return;
    }
    if (type == "message_start") {
        const View message = root.find("message");
        if (!message.isObject()) {
            return;
        }
        if (const auto role = message.find("role").stringValue()) {
            if (*role == "user") {
                role_ = RuvoHarness::ConversationMessage::Role::user;
            } else if (*role == "assistant") {
                role_ = RuvoHarness::ConversationMessage::Role::assistant;
            }
        }
        mergeUsage(message.find("usage"));
        // A start event without a model name clears the earlier value, whereas an unknown role
        // leaves `role_` as it was.
        const auto model = message.find("model").stringValue();
        respondingModel_ = model ? std::optional<std::string>(*model) : std::nullopt;
    } else if (type == "content_block_start") {
        const auto index = root.find("index").intValue();
        const View block = root.find("content_block");
        if (!index || !block.isObject()) {
            return;
        }
        BlockState state;
        const std::string_view blockType = block.find("type").stringValue().value_or(std::string_view());
        if (blockType == "text") {
            state.kind = BlockKind::text;
            state.text = stringOrEmpty(block.find("text"));
        } else if (blockType == "tool_use") {
            // The "input" of the start event is not read. Arguments come from the
            // "input_json_delta" pieces, and a tool call that receives none ends up with an empty
            // object.
            state.kind = BlockKind::toolUse;
            state.toolUseId = stringOrEmpty(block.find("id"));
            state.toolName = stringOrEmpty(block.find("name"));
        } else if (blockType == "thinking") {
            state.kind = BlockKind::thinking;
            state.text = stringOrEmpty(block.find("thinking"));
        } else if (blockType == "redacted_thinking") {
            state.kind = BlockKind::redacted;
            state.data = stringOrEmpty(block.find("data"));
        }
        // Replaces the whole entry, so a second start for the same index discards what the block
        // had gathered.
        blocks_[*index] = std::move(state);
    } else if (type == "message_delta") {
        const View delta = root.find("delta");
        // A null or absent reason keeps the one already stored.
        if (const auto reason = delta.find("stop_reason").stringValue()) {
            stopReason_ = std::string(*reason);
        }
        mergeUsage(root.find("usage"));
    } else if (type == "message_stop") {
        // `complete` can throw on malformed tool arguments, in which case no completion is added
        // to `outputs`.
        outputs.emplace_back(complete());
    } else if (type == "error") {
        const auto message = root.find("error").find("message").stringValue();
        throw AnthropicAggregatorError::serverError(message ? std::string(*message) : "Unknown server error");
    }
}

template <typename View> void AnthropicStreamAggregator::applyDelta(const View& root, std::vector<Output>& outputs) {
    const auto index = root.find("index").intValue();
    const View delta = root.find("delta");
    if (!index || !delta.isObject()) {
        return;
    }
    const std::string_view deltaType = delta.find("type").stringValue().value_or(std::string_view());
    BlockKind newKind;
    if (deltaType == "text_delta") {
        newKind = BlockKind::text;
    } else if (deltaType == "input_json_delta") {
        newKind = BlockKind::toolUse;
    } else if (deltaType == "thinking_delta" || deltaType == "signature_delta") {
        newKind = BlockKind::thinking;
    } else {
        // Leaving before `block` is called keeps an unknown delta type from creating an entry.
        return;
    }
    // Text goes through `appendText`, which also reports it to the caller. The other deltas are
    // only gathered and show up in the final message.
    if (deltaType == "text_delta") {
        appendText(*index, delta.find("text").stringValue().value_or(std::string_view()), outputs);
        return;
    }
    // The kind given here counts only when the index is new; a block that was already started
    // keeps its own kind.
    BlockState& state = block(*index, newKind);
    // Tool arguments and thinking text arrive in pieces and are appended: "{\"a\":" followed by
    // "1}" gives "{\"a\":1}". A signature is stored as a whole, so a later one replaces it.
    if (deltaType == "input_json_delta") {
        appendString(state.toolInputJson, delta.find("partial_json"));
    } else if (deltaType == "thinking_delta") {
        appendString(state.text, delta.find("thinking"));
    } else {
        state.signature = stringOrEmpty(delta.find("signature"));
    }
}

// Creates the entry when a delta arrives for an index that had no start event, so its content is
// not lost.
AnthropicStreamAggregator::BlockState& AnthropicStreamAggregator::block(std::int64_t index, BlockKind kind) {
    auto [entry, inserted] = blocks_.try_emplace(index);
    if (inserted) {
        entry->second.kind = kind;
    }
    return entry->second;
}

// Gives the delta's text back directly instead of through an output list. An empty result means
// nothing was consumed, and the same data must then go to `consume`. Use the returned view before
// the next call, because later scans reuse `scratch_`.
std::optional<std::string_view> AnthropicStreamAggregator::consumeCompactTextDelta(std::string_view data) {
    const auto delta = detail::scanTextDelta(data, scratch_);
    if (!delta) {
        return std::nullopt;
    }
    appendToBlock(delta->index, delta->text);
    return delta->text;
}

// Remembers the block last written to, so a run of deltas for one index needs a single lookup. The
// cached pointer requires that entries of `blocks_` do not move when others are inserted.
void AnthropicStreamAggregator::appendToBlock(std::int64_t index, std::string_view text) {
    if (lastBlock_.state == nullptr || lastBlock_.index != index) {
        lastBlock_.state = &block(index, BlockKind::text);
        lastBlock_.index = index;
    }
    lastBlock_.state->text.append(text);
}

void AnthropicStreamAggregator::appendText(std::int64_t index, std::string_view text, std::vector<Output>& outputs) {
    appendToBlock(index, text);
    // An empty piece still creates the block if needed but produces no output.
    if (!text.empty()) {
        outputs.emplace_back(TextDelta{std::string(text)});
    }
}

// Counts are replaced, not added up, because later events report running totals: an output count
// of 1 followed by 25 ends as 25. Keys that are absent keep their earlier value.
template <typename View> void AnthropicStreamAggregator::mergeUsage(const View& usage) {
    if (!usage.isObject()) {
        return;
    }
    const auto merge = [&](std::int64_t& count, std::string_view key) {
        if (const auto value = usage.find(key).intValue()) {
            count = *value;
        }
    };
    merge(usage_.inputTokens, "input_tokens");
    merge(usage_.outputTokens, "output_tokens");
    merge(usage_.cacheReadInputTokens, "cache_read_input_tokens");
    merge(usage_.cacheCreationInputTokens, "cache_creation_input_tokens");
    if (const auto thinking = usage.find("output_tokens_details").find("thinking_tokens").intValue()) {
        usage_.reasoningTokens = *thinking;
    }
}

// Builds the message from the blocks in the order `blocks_` holds them, leaving out those without
// content. It changes no state.
RuvoHarness::StreamCompletion AnthropicStreamAggregator::complete() const {
    std::vector<ContentBlock> content;
    content.reserve(blocks_.size());
    for (const auto& [index, block] : blocks_) {
        switch (block.kind) {
        case BlockKind::text:
            if (!block.text.empty()) {
                content.emplace_back(RuvoHarness::TextBlock{block.text});
            }
            break;
        case BlockKind::toolUse: {
            JSONValue::Object input;
            if (!block.toolInputJson.empty()) {
                try {
                    input = RuvoHarness::defaultJSONDecoder().decode<JSONValue::Object>(block.toolInputJson);
                } catch (const Platform::Core::Error&) {
                    // A reply cut off by the token limit can end in the middle of the arguments.
                    // The `break` leaves the switch, so that tool call is dropped and the rest of
                    // the message survives. With any other stop reason, broken JSON is an error.
                    if (stopReason_ == RuvoHarness::AnthropicStopReason::maxTokens) {
                        break;
                    }
                    throw AnthropicAggregatorError::invalidJSON(block.toolInputJson);
                }
            }
            content.emplace_back(RuvoHarness::ToolUseBlock{block.toolUseId, std::move(input), block.toolName});
            break;
        }
        case BlockKind::thinking: {
            if (block.text.empty() && block.signature.empty()) {
                break;
            }
            std::optional<JSONValue> raw;
            // `raw` is what a later request sends back, and it needs the signature. Thinking
            // without one is kept for its text but cannot be replayed.
            if (!block.signature.empty()) {
                raw = JSONValue::Object{{"signature", block.signature}, {"thinking", block.text}, {"type", "thinking"}};
            }
            content.emplace_back(RuvoHarness::ReasoningBlock{block.text, std::string(wireTag), std::move(raw)});
            break;
        }
        case BlockKind::redacted:
            if (!block.data.empty()) {
                // There is no readable text here, so the block's text is empty and the data is
                // carried along for replay.
                content.emplace_back(RuvoHarness::ReasoningBlock{
                    "", std::string(wireTag), JSONValue::Object{{"data", block.data}, {"type", "redacted_thinking"}}});
            }
            break;
        case BlockKind::other:
            break;
        }
    }
    return RuvoHarness::StreamCompletion(RuvoHarness::ConversationMessage(role_, std::move(content)), usage_,
                                         stopReason_, respondingModel_);
}

// Rethrows the error to sort it by type. `error` must hold an exception, since
// `std::rethrow_exception` on a null pointer is undefined behaviour. Client errors come back
// unchanged, which keeps them from being wrapped twice.
std::exception_ptr normalizedStreamError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RuvoHarness::APIClientError&) {
        return error;
    } catch (const Platform::HTTP::URLError& loading) {
        // The connection dropped while the reply was read: a network failure, not a refused request.
        if (loading.code() != Platform::HTTP::URLError::Code::cancelled) {
            return std::make_exception_ptr(RuvoHarness::APIError::network(loading.description()));
        }
    } catch (...) {
    }
    // Reached by a cancelled load and by errors of other types, which keep their description as
    // the message.
    return std::make_exception_ptr(RuvoHarness::APIError::requestFailed(Platform::Core::describe(error)));
}

} // namespace RuvoHarnessGateway
