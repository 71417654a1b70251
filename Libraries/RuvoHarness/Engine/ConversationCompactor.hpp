#pragma once

#include <RuvoHarness/Engine/CompactorConfig.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/Model.hpp>
#include <RuvoHarness/Model/UsageSnapshot.hpp>

#include <cstdint>
#include <vector>

namespace RuvoHarness {

/// The request the messages are meant for.
struct CompactionContext {
    /// Its vendor steers image estimates, its context window resolves the thresholds.
    Model model;
    /// Estimated tokens of the system prompt, counted with the messages.
    std::int64_t systemPromptTokens = 0;
    /// The turn's output limit, reserved for the reply.
    std::int64_t maxTokens = 0;
    /// Estimated tokens of the summary instructions when preparing a summary request; 0 otherwise.
    std::int64_t compactionPromptTokens = 0;
};

/// What a compaction gives back; the token counts include the context's tokens.
struct CompactionResult {
    std::int64_t originalTokens = 0;
    std::int64_t newTokens = 0;
    std::vector<ConversationMessage> messages;
    /// Provider usage spent on the compaction: zero unless a model wrote a summary.
    UsageSnapshot usage;

    [[nodiscard]] bool didShrink() const { return newTokens < originalTokens; }
};

/// How the query engine keeps a conversation inside the context window. Works on the messages it is given and
/// returns new ones; never fails.
class ConversationCompactor {
public:
    virtual ~ConversationCompactor() = default;

    [[nodiscard]] virtual CompactorConfig config() const = 0;
    virtual void setConfig(CompactorConfig config) = 0;
    [[nodiscard]] virtual CompactionResult compact(const std::vector<ConversationMessage>& messages,
                                                   const CompactionContext& context) = 0;
    /// By default the crop of a `Compactor` made with this compactor's current configuration.
    [[nodiscard]] virtual CompactionResult crop(const std::vector<ConversationMessage>& messages,
                                                const CompactionContext& context);
};

} // namespace RuvoHarness
