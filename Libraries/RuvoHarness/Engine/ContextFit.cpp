/*
 * Sizes a request against a model's context window and shortens the longest texts until the
 * messages fit. The schema estimate can go into the fixed tokens from which the room is derived,
 * and that room then bounds the cutting loop. The loop measures each block once, then keeps
 * replacing the costliest cuttable one with a shorter copy while adjusting a running total. The
 * two helpers at the top must agree on which blocks can be cut, because the second rebuilds what
 * the first has read.
 */
#include <RuvoHarness/Engine/ContextFit.hpp>

#include <RuvoHarness/Engine/Compactor.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace RuvoHarness {
namespace {

/// The text a block is cut in; none for a block that is not cut.
std::optional<std::string> cuttableText(const ContentBlock& block) {
    if (const auto* text = block.as<TextBlock>()) {
        return text->text;
    }
    if (const auto* summary = block.as<CompactionSummaryBlock>()) {
        return summary->text();
    }
    if (const auto* result = block.as<ToolResultBlock>()) {
        // An image rules the whole result out, because rebuilding it leaves a single text part and
        // would lose the image.
        const bool textOnly = std::ranges::none_of(
            result->blocks, [](const ToolResult& part) { return part.kind() == ToolResult::Case::image; });
        if (textOnly) {
            return result->content();
        }
    }
    return std::nullopt;
}

ContentBlock withText(const ContentBlock& block, std::string text) {
    if (block.as<TextBlock>()) {
        return TextBlock{std::move(text)};
    }
    if (block.as<CompactionSummaryBlock>()) {
        return CompactionSummaryBlock(std::move(text));
    }
    // Dereferenced unchecked: callers pass only blocks for which cuttableText gave a text. Keeping
    // the id ties the shortened result to its tool call.
    const auto& result = *block.as<ToolResultBlock>();
    return ToolResultBlock(result.toolUseId, result.status, {ToolResult::text(std::move(text))}, result.metadata);
}

} // namespace

std::int64_t ContextFit::messageRoom(const Model& model, std::int64_t outputTokens, std::int64_t fixedTokens) {
    return std::max<std::int64_t>(model.contextWindow() - outputTokens - fixedTokens, 0);
}

std::int64_t ContextFit::schemaTokens(const std::vector<JSONValue>& schemas) {
    std::int64_t total = 0;
    for (const auto& schema : schemas) {
        try {
            total += TokenEstimator::estimate(defaultJSONEncoder().encode(schema));
        } catch (const std::exception&) {
            // A schema the encoder cannot write is not sent as written either; it costs nothing here.
        }
    }
    return total;
}

std::vector<ConversationMessage> ContextFit::cutToFit(std::vector<ConversationMessage> messages, std::int64_t room,
                                                      const ModelVendor& vendor) {
    struct Candidate {
        std::size_t message;
        std::size_t block;
        std::int64_t tokens;
    };
    std::vector<Candidate> candidates;
    std::int64_t total = 0;
    for (std::size_t m = 0; m < messages.size(); ++m) {
        // A flat charge per message, so even one without blocks counts.
        total += 4;
        for (std::size_t b = 0; b < messages[m].content.size(); ++b) {
            const ContentBlock& block = messages[m].content[b];
            const std::int64_t tokens = TokenEstimator::estimate(block, vendor);
            total += tokens;
            if (cuttableText(block)) {
                candidates.push_back({m, b, tokens});
            }
        }
    }
    while (total > room && !candidates.empty()) {
        const auto longest = std::ranges::max_element(candidates, {}, &Candidate::tokens);
        ContentBlock& block = messages[longest->message].content[longest->block];
        // With a total of 1000, a room of 700 and a longest block of 500, 200 tokens are kept. A
        // longest block of 200 would be asked to shrink to 0, and the next pass turns to another.
        const std::int64_t keepTokens = std::max<std::int64_t>(longest->tokens - (total - room), 0);
        ContentBlock cut = withText(block, Compactor::trimmedToTokens(*cuttableText(block), keepTokens));
        const std::int64_t after = TokenEstimator::estimate(cut, vendor);
        if (after >= longest->tokens) {
            // Down to its note already: the next longest gives way instead.
            candidates.erase(longest);
            continue;
        }
        // Each pass lowers the total or drops a candidate, so the loop ends, possibly still above
        // the room.
        total += after - longest->tokens;
        longest->tokens = after;
        block = std::move(cut);
    }
    return messages;
}

} // namespace RuvoHarness
