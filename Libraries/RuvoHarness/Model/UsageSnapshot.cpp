#include <RuvoHarness/Model/UsageSnapshot.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Unicode.hpp>

namespace RuvoHarness {
namespace {

std::optional<std::int64_t> whenPositive(std::int64_t count) {
    return count > 0 ? std::optional<std::int64_t>(count) : std::nullopt;
}

} // namespace

void UsageSnapshot::add(const UsageSnapshot& other) {
    inputTokens += other.inputTokens;
    outputTokens += other.outputTokens;
    cacheReadInputTokens += other.cacheReadInputTokens;
    cacheCreationInputTokens += other.cacheCreationInputTokens;
    reasoningTokens += other.reasoningTokens;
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
    usage.totalTokens = inputTokens + outputTokens + cacheReadInputTokens + cacheCreationInputTokens;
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
