#pragma once

#include <CapabilityFront/System/BatteryStatusReading.hpp>

#include <cstdint>

namespace CapabilityFront {

/// The host's reader of the battery, the apps' energy history and what keeps the Mac awake. Blocks until it
/// answers, never throws, and must accept concurrent calls.
class BatteryStatusPort {
public:
    virtual ~BatteryStatusPort() = default;
    /// One reading, with the energy history over the last `periodHours` hours.
    [[nodiscard]] virtual BatteryStatusReading batteryStatus(std::int64_t periodHours) = 0;
};

} // namespace CapabilityFront
