#pragma once

#include <RuvoHarness/Model/ModelVendor.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace RuvoHarness {

struct BinaryReferenceBlock;
class ContentBlock;
struct ConversationMessage;
struct ToolResultBlock;

/// A deterministic estimate of what text costs in tokens, with images costed by vendor. It never calls a tokenizer or
/// the provider. Text is costed by scalar, in quarter tokens, at what the byte-level tokenizers in use charge at most
/// for ordinary text of its script: a quarter for an ASCII letter or space (English prose, about four letters a
/// token), more for digits, punctuation, other alphabets and CJK, a whole token a byte for what lies beyond the
/// Basic Multilingual Plane (emoji). No script passes for less than it costs, so that compaction and the cut of an
/// oversized message keep a request within the model's window in any language.
class TokenEstimator {
public:
    TokenEstimator() = delete;

    /// The extended grapheme clusters of `text`, as `Unicode::graphemeCount` counts them.
    [[nodiscard]] static std::int64_t characterCount(std::string_view text);
    /// Calls `visit(begin, end)` with the byte range of each of those clusters, in order, until it answers false,
    /// keeping nothing for the clusters met: a walk over a text of megabytes holds what a few of them take.
    static void forEachCharacter(std::string_view text, const std::function<bool(std::size_t, std::size_t)>& visit);
    /// What `text` costs in quarter tokens: the sum over its scalars, so the cost of a concatenation is the sum of
    /// its parts'.
    [[nodiscard]] static std::int64_t quarterTokens(std::string_view text);
    /// 0 for empty text, else ⌈quarter tokens / 4⌉.
    [[nodiscard]] static std::int64_t estimate(std::string_view text);
    [[nodiscard]] static std::int64_t estimate(const ContentBlock& block, const ModelVendor& vendor);
    /// Its blocks plus 4.
    [[nodiscard]] static std::int64_t estimate(const ConversationMessage& message, const ModelVendor& vendor);
    [[nodiscard]] static std::int64_t estimate(const std::vector<ConversationMessage>& transcript,
                                               const ModelVendor& vendor);

    /// 1500 without dimensions or for another vendor, 0 for an empty side, pixels / 750 for "Anthropic" and the
    /// 512-pixel tile rule for "OpenAI".
    [[nodiscard]] static std::int64_t imageEstimate(const BinaryReferenceBlock& image, const ModelVendor& vendor);
    /// The joined content for text-like parts only; with an image, the sum over the parts.
    [[nodiscard]] static std::int64_t toolResultEstimate(const ToolResultBlock& block, const ModelVendor& vendor);
};

} // namespace RuvoHarness
