#pragma once

#include <RuvoHarness/Model/UsageSnapshot.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace RuvoHarness {

/// How large the next request would be, against the model's window and the auto-compaction threshold.
struct ContextWindowState {
    /// The estimated input of the next request: the messages from the last checkpoint on and the system prompt.
    std::int64_t estimatedTokens = 0;
    std::int64_t contextWindow = 0;
    /// The size at which the engine compacts the conversation.
    std::int64_t autoCompactThreshold = 0;
    UsageSnapshot lastTurnUsage;
    /// Every message of the transcript, before the last checkpoint too.
    std::int64_t messageCount = 0;

    /// A threshold of 0 divides by 1.
    [[nodiscard]] double ratioToThreshold() const {
        return static_cast<double>(estimatedTokens) /
               static_cast<double>(std::max<std::int64_t>(autoCompactThreshold, 1));
    }
    /// A window of 0 divides by 1.
    [[nodiscard]] double ratioToContextWindow() const {
        return static_cast<double>(estimatedTokens) / static_cast<double>(std::max<std::int64_t>(contextWindow, 1));
    }

    friend bool operator==(const ContextWindowState&, const ContextWindowState&) = default;
};

/// Adds up the usage of provider calls.
struct CostTracker {
    UsageSnapshot total;

    void record(const UsageSnapshot& usage) { total.add(usage); }
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ContextWindowState> {
    std::size_t operator()(const RuvoHarness::ContextWindowState& state) const noexcept;
};
