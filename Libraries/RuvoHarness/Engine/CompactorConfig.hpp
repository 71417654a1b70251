#pragma once

#include <RuvoHarness/Engine/TokenBudget.hpp>

#include <cstdint>

namespace RuvoHarness {

/// The settings of compaction and offloading; the embedding application states every field.
struct CompactorConfig {
    /// Whether the engine may ask the model for a summary, and the level at which it does; cropping also cuts
    /// down to that level.
    struct Summarization {
        bool isEnabled;
        TokenBudget threshold;

        friend bool operator==(const Summarization&, const Summarization&) = default;
    };

    Summarization summarization;
    /// Below this estimate the plain compactor leaves a conversation alone.
    TokenBudget compactionThreshold;
    /// Above this estimate a tool's textual output goes to a file.
    TokenBudget toolResultOffloadThreshold;
    /// Share of the characters of an old, large tool result that pruning keeps.
    double toolResultKeepRatio;
    /// In characters: results this small are never trimmed, and trimmed ones keep at least this many.
    std::int64_t minToolResultSize;
    /// Most recent messages that pruning and cropping never touch.
    std::int64_t protectedTailMessages;
    /// Most recent images that pruning keeps.
    std::int64_t maxRetainedImages;

    [[nodiscard]] std::int64_t summarizationThreshold(std::int64_t window, std::int64_t outputTokens) const {
        return summarization.threshold.resolve(window, outputTokens);
    }
    [[nodiscard]] std::int64_t resolvedCompactionThreshold(std::int64_t window, std::int64_t outputTokens) const {
        return compactionThreshold.resolve(window, outputTokens);
    }

    friend bool operator==(const CompactorConfig&, const CompactorConfig&) = default;
};

} // namespace RuvoHarness
