#pragma once

#include <RuvoHarness/Model/TurnUsage.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace RuvoHarness {

/// The token counts a provider reported for one call.
struct UsageSnapshot {
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    std::int64_t cacheReadInputTokens = 0;
    std::int64_t cacheCreationInputTokens = 0;
    std::int64_t reasoningTokens = 0;

    /// All counts 0; a running total starts here.
    [[nodiscard]] static UsageSnapshot zero() { return {}; }

    /// Adds each count of `other` to the same count of this snapshot; a sum past the 64-bit range stays at its limit.
    void add(const UsageSnapshot& other);

    /// `reasoningTokens` when greater than 0.
    [[nodiscard]] std::optional<std::int64_t> reportedReasoningTokens() const;

    /// The usage a message records: cache and reasoning counts only when greater than 0, and a total of input,
    /// output and both cache counts (reasoning left out).
    [[nodiscard]] TurnUsage turnUsage() const;

    /// All five counts are written; reading requires all but `reasoningTokens`, which defaults to 0.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("inputTokens", &UsageSnapshot::inputTokens), field("outputTokens", &UsageSnapshot::outputTokens),
            field("cacheReadInputTokens", &UsageSnapshot::cacheReadInputTokens),
            field("cacheCreationInputTokens", &UsageSnapshot::cacheCreationInputTokens),
            field("reasoningTokens", &UsageSnapshot::reasoningTokens).defaultWhenMissing());
    }();
    template <std::same_as<UsageSnapshot> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::UsageSnapshot> : Platform::Foundation::FieldTableHash<RuvoHarness::UsageSnapshot> {};
