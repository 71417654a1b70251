#pragma once

#include <CapabilityFront/System/BackgroundItemUsage.hpp>
#include <CapabilityFront/System/PerformanceItem.hpp>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {

/// The host's live figures of background items. Blocks until it answers, never throws, and must accept
/// concurrent calls.
class BackgroundItemUsagePort {
public:
    /// Keyed by `PerformanceItem::id`; an item without an entry has no usage.
    using UsageMap = std::unordered_map<std::string, BackgroundItemUsage>;

    virtual ~BackgroundItemUsagePort() = default;
    /// The usage of `items` observed over about `seconds`; none when the host can give none at all.
    [[nodiscard]] virtual std::optional<UsageMap> usage(const std::vector<PerformanceItem>& items, double seconds) = 0;
};

} // namespace CapabilityFront
