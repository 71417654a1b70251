#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace Platform::Foundation {
class Decoder;
class Encoder;
} // namespace Platform::Foundation

namespace RuvoHarness {

/// How many tool calls of one batch run at the same time; the tool call pool treats values below 1 as 1.
class ToolConcurrencyConfig {
public:
    static constexpr std::int64_t defaultMaxConcurrentCalls = 8;
    /// "Agent" mapped to 5.
    [[nodiscard]] static const std::map<std::string, std::int64_t>& defaultMaxConcurrentCallsPerTool();
    /// Both defaults together.
    [[nodiscard]] static const ToolConcurrencyConfig& defaultConfig();

    ToolConcurrencyConfig(std::int64_t maxConcurrentCalls,
                          std::map<std::string, std::int64_t> maxConcurrentCallsPerTool)
        : maxConcurrentCalls_(maxConcurrentCalls), maxConcurrentCallsPerTool_(std::move(maxConcurrentCallsPerTool)) {}

    /// The most calls of one batch that run at once.
    [[nodiscard]] std::int64_t maxConcurrentCalls() const { return maxConcurrentCalls_; }
    /// Tighter limits for the named tools.
    [[nodiscard]] const std::map<std::string, std::int64_t>& maxConcurrentCallsPerTool() const {
        return maxConcurrentCallsPerTool_;
    }

    /// {"maxConcurrentCalls": n, "maxConcurrentCallsPerTool": {name: n}}; both keys are required when reading.
    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static ToolConcurrencyConfig decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const ToolConcurrencyConfig&, const ToolConcurrencyConfig&) = default;

private:
    std::int64_t maxConcurrentCalls_;
    std::map<std::string, std::int64_t> maxConcurrentCallsPerTool_;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ToolConcurrencyConfig> {
    std::size_t operator()(const RuvoHarness::ToolConcurrencyConfig& config) const noexcept;
};
