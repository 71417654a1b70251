#pragma once

#include <CapabilityFront/System/BackgroundItemUsagePort.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// Answers the map it holds (none when the host could give no usage) and logs each call.
class FakeBackgroundItemUsagePort final : public BackgroundItemUsagePort {
public:
    struct Call {
        /// The ids of the items asked about, in order.
        std::vector<std::string> ids{};
        double seconds = 0;
        friend bool operator==(const Call&, const Call&) = default;
    };

    explicit FakeBackgroundItemUsagePort(std::optional<UsageMap> answer = UsageMap{}) : answer_(std::move(answer)) {}

    std::optional<UsageMap> usage(const std::vector<PerformanceItem>& items, double seconds) override {
        Call call{.seconds = seconds};
        call.ids.reserve(items.size());
        for (const auto& item : items) {
            call.ids.push_back(item.id);
        }
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        return answer_;
    }

    void set(std::optional<UsageMap> answer) {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    [[nodiscard]] std::vector<Call> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<UsageMap> answer_;
    std::vector<Call> calls_;
};

} // namespace CapabilityFront
