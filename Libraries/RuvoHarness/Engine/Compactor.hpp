#pragma once

#include <RuvoHarness/Engine/ConversationCompactor.hpp>
#include <RuvoHarness/Skills/Atomic.hpp>

namespace RuvoHarness {

/// The compactor that asks no model: it prunes (old images become a note, old large tool results are cut to a head
/// and a tail) and crops (the oldest messages give way to a marker). Any number of calls may run at once.
class Compactor final : public ConversationCompactor {
public:
    explicit Compactor(CompactorConfig config) : storedConfig_(std::move(config)) {}

    [[nodiscard]] CompactorConfig config() const override { return storedConfig_.value(); }
    void setConfig(CompactorConfig config) override { storedConfig_.setValue(std::move(config)); }

    /// From the compaction threshold on, elides every image but the newest `maxRetainedImages` and then trims tool
    /// results from the oldest while the estimate stays at or above it; the protected tail is never touched. In a
    /// "compactor.compact" span.
    [[nodiscard]] CompactionResult compact(const std::vector<ConversationMessage>& messages,
                                           const CompactionContext& context) override;
    /// Prunes, then drops the oldest messages (a leading checkpoint and the protected tail stay) until the estimate
    /// falls below the summarisation threshold, putting a checkpoint marker in their place. In a "compactor.crop"
    /// span.
    [[nodiscard]] CompactionResult crop(const std::vector<ConversationMessage>& messages,
                                        const CompactionContext& context) override;

    /// `text` of `characters` user-perceived characters cut to `keep` of them: a head of two thirds of the room,
    /// the marker "\n... [truncated N chars] ...\n" and a tail.
    [[nodiscard]] static std::string trimmedText(std::string_view text, std::int64_t keep);
    /// `text` cut to at most `keepTokens` by the estimate, on whole characters: a head of two thirds of the room,
    /// the same marker and a tail.
    [[nodiscard]] static std::string trimmedToTokens(std::string_view text, std::int64_t keepTokens);

private:
    /// The prune pass's result with the estimate of each of its messages.
    struct Pruned {
        CompactionResult result;
        std::vector<std::int64_t> messageEstimates;
    };

    [[nodiscard]] Pruned prune(const std::vector<ConversationMessage>& messages,
                               const CompactionContext& context) const;
    [[nodiscard]] static std::string trimmedText(std::string_view text, const std::vector<std::string_view>& graphemes,
                                                 std::int64_t keep);

    Atomic<CompactorConfig> storedConfig_;
};

} // namespace RuvoHarness
