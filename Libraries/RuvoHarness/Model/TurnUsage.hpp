/*
 * Holds the token counts of one reply and a compile-time field table that drives equality and ties
 * each key to its member. UsageSnapshot::turnUsage() fills it from a provider's counts.
 */
#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace RuvoHarness {

/// The token usage of a model reply.
struct TurnUsage {
    // Empty, when turnUsage() built the value, means that the provider's count was not above 0.
    std::optional<std::int64_t> cacheCreationTokens;
    std::optional<std::int64_t> cacheReadTokens;
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    std::optional<std::int64_t> reasoningTokens;
    std::optional<std::int64_t> totalTokens;

    // A member added to the struct needs an entry here too, or two values that differ only in it
    // would compare equal.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("cacheCreationTokens", &TurnUsage::cacheCreationTokens).omittedWhenAbsent(),
            field("cacheReadTokens", &TurnUsage::cacheReadTokens).omittedWhenAbsent(),
            field("inputTokens", &TurnUsage::inputTokens), field("outputTokens", &TurnUsage::outputTokens),
            field("reasoningTokens", &TurnUsage::reasoningTokens).omittedWhenAbsent(),
            field("totalTokens", &TurnUsage::totalTokens).omittedWhenAbsent());
    }();
    template <std::same_as<TurnUsage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::TurnUsage> : Platform::Foundation::FieldTableHash<RuvoHarness::TurnUsage> {};
