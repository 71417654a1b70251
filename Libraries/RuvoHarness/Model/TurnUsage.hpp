#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace RuvoHarness {

/// The token usage of a model reply.
struct TurnUsage {
    std::optional<std::int64_t> cacheCreationTokens;
    std::optional<std::int64_t> cacheReadTokens;
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    std::optional<std::int64_t> reasoningTokens;
    std::optional<std::int64_t> totalTokens;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static TurnUsage decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const TurnUsage&, const TurnUsage&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::TurnUsage> {
    std::size_t operator()(const RuvoHarness::TurnUsage& usage) const noexcept;
};
