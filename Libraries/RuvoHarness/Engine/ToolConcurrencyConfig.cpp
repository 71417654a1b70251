/*
 * Supplies the shared default limits, the keyed coding and the hash of the concurrency settings.
 * Limits are stored, written and compared exactly as given; raising low ones is left to the pool
 * that uses them.
 */
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

const std::map<std::string, std::int64_t>& ToolConcurrencyConfig::defaultMaxConcurrentCallsPerTool() {
    // Built on first use and kept for the rest of the program, so the returned reference stays
    // valid.
    static const std::map<std::string, std::int64_t> limits{{"Agent", 5}};
    return limits;
}

const ToolConcurrencyConfig& ToolConcurrencyConfig::defaultConfig() {
    static const ToolConcurrencyConfig config(defaultMaxConcurrentCalls, defaultMaxConcurrentCallsPerTool());
    return config;
}

void ToolConcurrencyConfig::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("maxConcurrentCalls", maxConcurrentCalls_);
    container.encode("maxConcurrentCallsPerTool", maxConcurrentCallsPerTool_);
}

// A limit of 0 or below is accepted here and survives a round trip unchanged.
ToolConcurrencyConfig ToolConcurrencyConfig::decode(const Platform::Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto maxConcurrentCalls = container.decode<std::int64_t>("maxConcurrentCalls");
    return ToolConcurrencyConfig(maxConcurrentCalls,
                                 container.decode<std::map<std::string, std::int64_t>>("maxConcurrentCallsPerTool"));
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::ToolConcurrencyConfig>::operator()(
    const RuvoHarness::ToolConcurrencyConfig& config) const noexcept {
    Platform::Foundation::Hasher hasher;
    // The map iterates in key order, so equal settings feed the hasher the same sequence, as
    // equality requires.
    hasher.combine(config.maxConcurrentCalls()).combine(config.maxConcurrentCallsPerTool().size());
    for (const auto& [name, limit] : config.maxConcurrentCallsPerTool()) {
        hasher.combine(name).combine(limit);
    }
    return hasher.finalize();
}
