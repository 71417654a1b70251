#pragma once

#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>

#include <functional>
#include <mutex>
#include <vector>

namespace RuvoHarnessAdapterTests {

/// Keeps every record it is given, from any thread; `during` runs on each report, outside the recorder's lock.
class RecordingReporter final : public RuvoDomain::AgentTelemetryReporting {
public:
    void report(RuvoDomain::AgentTelemetryRecord record) noexcept override {
        if (during) {
            during(record);
        }
        const std::lock_guard lock(mutex_);
        records_.push_back(std::move(record));
    }
    [[nodiscard]] std::vector<RuvoDomain::AgentTelemetryRecord> records() const {
        const std::lock_guard lock(mutex_);
        return records_;
    }
    [[nodiscard]] std::vector<RuvoDomain::AgentTelemetryRecord> take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(records_, {});
    }

    std::function<void(const RuvoDomain::AgentTelemetryRecord&)> during;

private:
    mutable std::mutex mutex_;
    std::vector<RuvoDomain::AgentTelemetryRecord> records_; // guarded by mutex_
};

} // namespace RuvoHarnessAdapterTests
