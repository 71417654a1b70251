#include <RuvoHarness/Model/UsageSnapshot.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <limits>

namespace RuvoHarness {
namespace {

std::optional<std::int64_t> whenPositive(std::int64_t count) {
    return count > 0 ? std::optional<std::int64_t>(count) : std::nullopt;
}

// The counts come from providers' reports and from stored transcripts, so a sum may leave the 64-bit range; it stops
// at the nearest limit instead of overflowing.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

} // namespace

void UsageSnapshot::add(const UsageSnapshot& other) {
    inputTokens = saturatingSum(inputTokens, other.inputTokens);
    outputTokens = saturatingSum(outputTokens, other.outputTokens);
    cacheReadInputTokens = saturatingSum(cacheReadInputTokens, other.cacheReadInputTokens);
    cacheCreationInputTokens = saturatingSum(cacheCreationInputTokens, other.cacheCreationInputTokens);
    reasoningTokens = saturatingSum(reasoningTokens, other.reasoningTokens);
}

std::optional<std::int64_t> UsageSnapshot::reportedReasoningTokens() const {
    return whenPositive(reasoningTokens);
}

TurnUsage UsageSnapshot::turnUsage() const {
    TurnUsage usage;
    usage.cacheCreationTokens = whenPositive(cacheCreationInputTokens);
    usage.cacheReadTokens = whenPositive(cacheReadInputTokens);
    usage.inputTokens = inputTokens;
    usage.outputTokens = outputTokens;
    usage.reasoningTokens = whenPositive(reasoningTokens);
    usage.totalTokens = saturatingSum(saturatingSum(saturatingSum(inputTokens, outputTokens), cacheReadInputTokens),
                                      cacheCreationInputTokens);
    return usage;
}

void UsageSnapshot::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("inputTokens", inputTokens);
    container.encode("outputTokens", outputTokens);
    container.encode("cacheReadInputTokens", cacheReadInputTokens);
    container.encode("cacheCreationInputTokens", cacheCreationInputTokens);
    container.encode("reasoningTokens", reasoningTokens);
}

UsageSnapshot UsageSnapshot::decode(const Platform::Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    return UsageSnapshot{
        container.decode<std::int64_t>("inputTokens"),
        container.decode<std::int64_t>("outputTokens"),
        container.decode<std::int64_t>("cacheReadInputTokens"),
        container.decode<std::int64_t>("cacheCreationInputTokens"),
        container.decodeIfPresent<std::int64_t>("reasoningTokens").value_or(0),
    };
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::UsageSnapshot>::operator()(const RuvoHarness::UsageSnapshot& usage) const noexcept {
    using Platform::Foundation::Unicode::hashCombine;
    std::size_t seed = 0;
    for (const std::int64_t count : {usage.inputTokens, usage.outputTokens, usage.cacheReadInputTokens,
                                     usage.cacheCreationInputTokens, usage.reasoningTokens}) {
        seed = hashCombine(seed, std::hash<std::int64_t>{}(count));
    }
    return seed;
}
