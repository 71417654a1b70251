/*
 * Shrinks a conversation so that it takes up less of a model's context window. Pruning comes
 * first: it replaces older images with notes and then shortens older tool results, keeping the
 * number and order of messages. compact stops there; crop goes on to drop the oldest messages and
 * puts one marker in their place. Both leave the protected messages at the end as they are. The
 * token total is kept up to date by differences, so each replaced block must also update its
 * stored estimate.
 */
#include <RuvoHarness/Engine/Compactor.hpp>

#include <RuvoHarness/Engine/RuvoHarnessVersion.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>
#include <RuvoHarness/Tracing/SpanAttributes.hpp>
#include <RuvoHarness/Tracing/SpanNames.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <optional>

namespace RuvoHarness {
namespace {

// Indexes into the message list. They stay valid while images are elided, because a note takes the
// place of its image and nothing is inserted or removed.
struct ImagePosition {
    std::size_t message;
    std::size_t block;
    /// The part within a tool result; absent for an image that is itself a block.
    std::optional<std::size_t> part;
};

// Names the file's path and the tool, so that the model can fetch the image again.
std::string elisionNote(const BinaryReferenceBlock& image) {
    return "[image elided to save context \u2014 re-view " + image.ref.url().path() + " with the " +
           std::string(InternalToolName::viewImage) + " tool]";
}

std::string truncationMarker(std::int64_t left) {
    return "\n... [truncated " + std::to_string(left) + " chars] ...\n";
}

// The result arrives finished, so the span reports the token counts before and after rather than
// timing the work.
CompactionResult withSpan(std::string_view name, CompactionResult result) {
    const auto span = RHTracer::startSpan(name, nullptr, std::nullopt);
    span->set(SpanAttributes::compactionOriginalTokens, result.originalTokens);
    span->set(SpanAttributes::compactionNewTokens, result.newTokens);
    span->endOk();
    return result;
}

} // namespace

CompactionResult ConversationCompactor::crop(const std::vector<ConversationMessage>& messages,
                                             const CompactionContext& context) {
    Compactor compactor(config());
    return compactor.crop(messages, context);
}

std::string Compactor::trimmedText(std::string_view text, std::int64_t keep) {
    return trimmedText(text, Platform::Foundation::Unicode::graphemes(text), keep);
}

// The views in graphemes must point into text, since byte offsets are computed from their
// addresses. Cuts therefore fall between graphemes and do not split a character.
std::string Compactor::trimmedText(std::string_view text, const std::vector<std::string_view>& graphemes,
                                   std::int64_t keep) {
    const auto characters = static_cast<std::int64_t>(graphemes.size());
    if (keep >= characters) {
        return std::string(text);
    }
    const std::string marker = truncationMarker(characters - keep);
    // The marker's length comes out of keep. For 10000 characters and keep 4000 the marker has 32,
    // which leaves 3968: 2645 for the head and 1323 for the tail. When keep is smaller than the
    // marker, room is 0 and just the marker remains.
    const std::int64_t room = std::max<std::int64_t>(keep - TokenEstimator::characterCount(marker), 0);
    const std::int64_t head = 2 * room / 3;
    const std::int64_t tail = room - head;
    const auto byteOffset = [&](std::int64_t index) {
        // An empty tail asks for the index one past the last grapheme, which has no entry to read.
        return index >= characters
                   ? text.size()
                   : static_cast<std::size_t>(graphemes[static_cast<std::size_t>(index)].data() - text.data());
    };
    std::string result(text.substr(0, byteOffset(head)));
    result += marker;
    result += text.substr(byteOffset(characters - tail));
    return result;
}

std::string Compactor::trimmedToTokens(std::string_view text, std::int64_t keepTokens) {
    if (TokenEstimator::estimate(text) <= keepTokens) {
        return std::string(text);
    }
    // The marker is costed with the most digits its count can have.
    const std::int64_t room = std::max<std::int64_t>(
        4 * keepTokens - TokenEstimator::quarterTokens(truncationMarker(TokenEstimator::characterCount(text))), 0);
    // Costs here are in quarter tokens, hence the factor 4 above. With keepTokens 100 and a marker
    // costing 40, room is 360: 240 for the head and 120 for the tail.
    std::int64_t headRoom = 2 * room / 3;
    const std::int64_t tailRoom = room - headRoom;
    // One walk that keeps nothing for each character, since a reply may be megabytes long: the head takes the
    // characters that fit, and the tail starts at the first character after it from which the rest fits. A text
    // costs the sum of its scalars', so the rest costs the whole less what comes before.
    const std::int64_t whole = TokenEstimator::quarterTokens(text);
    std::int64_t before = 0;
    std::size_t head = 0;
    std::size_t tail = text.size();
    std::int64_t cut = 0;
    bool inHead = true;
    TokenEstimator::forEachCharacter(text, [&](std::size_t begin, std::size_t end) {
        const std::int64_t cost = TokenEstimator::quarterTokens(text.substr(begin, end - begin));
        if (inHead && cost <= headRoom) {
            headRoom -= cost;
            before += cost;
            head = end;
            return true;
        }
        // Once one character does not fit, the head is closed for good; a cheaper one further on
        // would otherwise leave a gap in it.
        inHead = false;
        // With ten characters costing 1 each, head room 4 and tail room 2, the head takes four,
        // the next four are cut, and at the ninth the remaining cost is 10 - 8 = 2, so the tail
        // starts there.
        if (whole - before <= tailRoom) {
            tail = begin;
            return false;
        }
        before += cost;
        ++cut;
        return true;
    });
    std::string result(text.substr(0, head));
    result += truncationMarker(cut);
    result += text.substr(tail);
    return result;
}

// Returns the shortened conversation together with one estimate per message, which crop subtracts
// as it drops messages.
Compactor::Pruned Compactor::prune(const std::vector<ConversationMessage>& messages,
                                   const CompactionContext& context) const {
    const CompactorConfig config = storedConfig_.value();
    const ModelVendor& vendor = context.model.vendor();
    const std::int64_t threshold = config.resolvedCompactionThreshold(context.model.contextWindow(), context.maxTokens);
    // Every block is estimated once; a change re-estimates only the new block.
    std::vector<std::vector<std::int64_t>> blockEstimates(messages.size());
    std::int64_t original = context.systemPromptTokens + context.compactionPromptTokens;
    for (std::size_t m = 0; m < messages.size(); ++m) {
        // The same flat 4 per message as in messageEstimates; the two must match, or the total
        // would no longer equal the prompts plus the message estimates.
        original += 4;
        for (const auto& block : messages[m].content) {
            blockEstimates[m].push_back(TokenEstimator::estimate(block, vendor));
            original += blockEstimates[m].back();
        }
    }
    const auto messageEstimates = [&] {
        std::vector<std::int64_t> estimates;
        estimates.reserve(blockEstimates.size());
        for (const auto& blocks : blockEstimates) {
            std::int64_t sum = 4;
            for (const std::int64_t estimate : blocks) {
                sum += estimate;
            }
            estimates.push_back(sum);
        }
        return estimates;
    };
    if (original < threshold) {
        return Pruned{CompactionResult{original, original, messages, {}}, messageEstimates()};
    }
    std::int64_t total = original;
    std::vector<ConversationMessage> result = messages;
    // Messages before this index may change. With 20 messages and 6 protected it is 14; with 3 and
    // 6 the signed subtraction gives -3, which becomes 0 instead of wrapping around.
    const auto boundary = static_cast<std::size_t>(
        std::max<std::int64_t>(static_cast<std::int64_t>(result.size()) - config.protectedTailMessages, 0));

    // Images: all but the newest `maxRetainedImages` are candidates; those in the protected tail still count among
    // the newest but are never elided. Every candidate goes, even once the total is below the threshold.
    std::vector<ImagePosition> images;
    // Walks from oldest to newest, so the candidates for elision are at the front of the list.
    for (std::size_t m = 0; m < result.size(); ++m) {
        const auto& content = result[m].content;
        for (std::size_t b = 0; b < content.size(); ++b) {
            if (content[b].isBinaryReference()) {
                images.push_back({m, b, std::nullopt});
            } else if (const auto* toolResult = content[b].as<ToolResultBlock>()) {
                for (std::size_t p = 0; p < toolResult->blocks.size(); ++p) {
                    if (toolResult->blocks[p].ifImage()) {
                        images.push_back({m, b, p});
                    }
                }
            }
        }
    }
    const auto retained = static_cast<std::size_t>(std::max<std::int64_t>(config.maxRetainedImages, 0));
    // Five images with two retained give three candidates, the oldest three.
    const std::size_t candidates = images.size() > retained ? images.size() - retained : 0;
    for (std::size_t index = 0; index < candidates; ++index) {
        const ImagePosition& position = images[index];
        if (position.message >= boundary) {
            continue;
        }
        ContentBlock& block = result[position.message].content[position.block];
        std::int64_t& estimate = blockEstimates[position.message][position.block];
        if (!position.part) {
            block = TextBlock{elisionNote(*block.as<BinaryReferenceBlock>())};
        } else {
            // Changes a copy of the tool result and stores it back. A second image in the same
            // result starts from the version that already holds the first note.
            ToolResultBlock changed = *block.as<ToolResultBlock>();
            auto& part = changed.blocks[*position.part];
            part = ToolResult::text(elisionNote(*part.ifImage()));
            block = std::move(changed);
        }
        const std::int64_t after = TokenEstimator::estimate(block, vendor);
        // Must run before the stored estimate is overwritten, because it needs the old value.
        total += after - estimate;
        estimate = after;
    }

    // Tool results, oldest first, only while the total stays at or above the threshold.
    for (std::size_t m = 0; m < boundary && total >= threshold; ++m) {
        auto& content = result[m].content;
        for (std::size_t b = 0; b < content.size() && total >= threshold; ++b) {
            const auto* toolResult = content[b].as<ToolResultBlock>();
            if (!toolResult) {
                continue;
            }
            std::string text;
            for (std::size_t p = 0; p < toolResult->blocks.size(); ++p) {
                if (p > 0) {
                    text += '\n';
                }
                // Joins the parts into one text, so the size limit applies to the tool result as a
                // whole and a trimmed one ends up with a single text part.
                text += toolResult->blocks[p].flattened(defaultJSONEncoder());
            }
            const auto graphemes = Platform::Foundation::Unicode::graphemes(text);
            const auto characters = static_cast<std::int64_t>(graphemes.size());
            if (characters <= config.minToolResultSize) {
                continue;
            }
            const auto kept = static_cast<std::int64_t>(static_cast<double>(characters) * config.toolResultKeepRatio);
            // With a ratio of 0.25 and a minimum of 2000, 10000 characters keep 2500, while 6000
            // would keep 1500 and are raised to 2000.
            const std::int64_t keep = std::max(kept, config.minToolResultSize);
            // The new block is complete before the assignment replaces the one toolResult points
            // into; the pointer must not be used after this. The tool use id carries over, so the
            // result still belongs to its call.
            content[b] = ToolResultBlock(toolResult->toolUseId, toolResult->status,
                                         {ToolResult::text(trimmedText(text, graphemes, keep))}, toolResult->metadata);
            const std::int64_t after = TokenEstimator::estimate(content[b], vendor);
            total += after - blockEstimates[m][b];
            blockEstimates[m][b] = after;
        }
    }
    return Pruned{CompactionResult{original, total, std::move(result), {}}, messageEstimates()};
}

CompactionResult Compactor::compact(const std::vector<ConversationMessage>& messages,
                                    const CompactionContext& context) {
    // Prunes without dropping messages, so the result can still be above the threshold.
    return withSpan(SpanNames::compact, prune(messages, context).result);
}

CompactionResult Compactor::crop(const std::vector<ConversationMessage>& messages, const CompactionContext& context) {
    auto [pruned, messageEstimates] = prune(messages, context);
    const CompactorConfig config = storedConfig_.value();
    const ModelVendor& vendor = context.model.vendor();
    const std::int64_t target = config.summarizationThreshold(context.model.contextWindow(), context.maxTokens);
    auto& kept = pruned.messages;
    // A checkpoint at the front stands for earlier history, so dropping starts behind it.
    const std::size_t start = !kept.empty() && kept.front().isCompactionCheckpoint() ? 1 : 0;
    // At least start, so a short conversation gives an empty range. Twenty messages with a
    // checkpoint and 6 protected allow dropping 1 to 13.
    const std::size_t end = static_cast<std::size_t>(std::max<std::int64_t>(
        static_cast<std::int64_t>(kept.size()) - config.protectedTailMessages, static_cast<std::int64_t>(start)));
    std::int64_t current = pruned.newTokens;
    std::size_t next = start;
    // Drops whole messages, oldest first. From 1000 with target 800 and estimates 120, 90 and 50,
    // the total goes to 880 and then 790, so two are dropped. The loop also ends at the protected
    // tail, whatever the total is by then.
    for (; next < end && current >= target; ++next) {
        current -= messageEstimates[next];
    }
    const std::size_t dropped = next - start;
    // Nothing was dropped, so no marker is added.
    if (dropped == 0) {
        return withSpan(SpanNames::crop, CompactionResult{pruned.originalTokens, current, std::move(kept), {}});
    }
    ConversationMessage marker(ConversationMessage::Role::user,
                               {CompactionSummaryBlock("[earlier conversation: " + std::to_string(dropped) +
                                                       " message(s) elided due to context pressure]")});
    marker.origin = MessageOrigin{std::nullopt, std::nullopt, std::string(RuvoHarnessVersion::current),
                                  MessageOrigin::Source::harness};
    // Counts the marker too, so that the reported total covers the messages returned.
    current += TokenEstimator::estimate(marker, vendor);
    std::vector<ConversationMessage> cropped;
    cropped.reserve(start + 1 + kept.size() - next);
    // The order is checkpoint, marker, remaining messages, so the marker stands where the dropped
    // ones were. The messages are moved, and kept is not read again.
    std::move(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(start), std::back_inserter(cropped));
    cropped.push_back(std::move(marker));
    std::move(kept.begin() + static_cast<std::ptrdiff_t>(next), kept.end(), std::back_inserter(cropped));
    return withSpan(SpanNames::crop, CompactionResult{pruned.originalTokens, current, std::move(cropped), {}});
}

} // namespace RuvoHarness
