/*
 * Writes a reply's token counts to an encoder by key and reads them back. Input and output counts
 * are always written, while the four optional counts get a key only when they hold a value, so an
 * absent count stays distinct from a reported 0 after a round trip.
 */
#include <RuvoHarness/Model/TurnUsage.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

void TurnUsage::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encodeIfPresent("cacheCreationTokens", cacheCreationTokens);
    container.encodeIfPresent("cacheReadTokens", cacheReadTokens);
    container.encode("inputTokens", inputTokens);
    container.encode("outputTokens", outputTokens);
    container.encodeIfPresent("reasoningTokens", reasoningTokens);
    container.encodeIfPresent("totalTokens", totalTokens);
}

TurnUsage TurnUsage::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    // Members are filled by position in the order they are declared. Neighbouring counts can share
    // a type, so swapping two of these lines could compile and quietly exchange their values.
    return TurnUsage{container.decodeIfPresent<std::int64_t>("cacheCreationTokens"),
                     container.decodeIfPresent<std::int64_t>("cacheReadTokens"),
                     container.decode<std::int64_t>("inputTokens"),
                     container.decode<std::int64_t>("outputTokens"),
                     container.decodeIfPresent<std::int64_t>("reasoningTokens"),
                     container.decodeIfPresent<std::int64_t>("totalTokens")};
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::TurnUsage>::operator()(const RuvoHarness::TurnUsage& usage) const noexcept {
    return Platform::Foundation::hashValues(usage.cacheCreationTokens, usage.cacheReadTokens, usage.inputTokens,
                                            usage.outputTokens, usage.reasoningTokens, usage.totalTokens);
}
