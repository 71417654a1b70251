#pragma once

#include <CapabilityFront/System/BatteryStatusPort.hpp>

#include <mutex>
#include <vector>

namespace CapabilityFront {

/// Answers the scripted reading and records the period of every call.
class FakeBatteryStatusPort final : public BatteryStatusPort {
public:
    explicit FakeBatteryStatusPort(BatteryStatusReading reading = {}) : reading_(std::move(reading)) {}

    BatteryStatusReading batteryStatus(std::int64_t periodHours) override {
        const std::lock_guard lock(mutex_);
        periods_.push_back(periodHours);
        return reading_;
    }
    void set(BatteryStatusReading reading) {
        const std::lock_guard lock(mutex_);
        reading_ = std::move(reading);
    }
    /// The periods asked for, in call order.
    [[nodiscard]] std::vector<std::int64_t> periods() const {
        const std::lock_guard lock(mutex_);
        return periods_;
    }

private:
    mutable std::mutex mutex_;
    BatteryStatusReading reading_;
    std::vector<std::int64_t> periods_;
};

} // namespace CapabilityFront
