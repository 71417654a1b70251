#pragma once

#include <Platform/Analytics/AnalyticsType.hpp>

#include <mutex>
#include <vector>

namespace Platform::Analytics::Testing {

/// Keeps every event sent, in order, with its info items as given.
class RecordingAnalytics final : public AnalyticsType {
public:
    void send(const AnalyticsEvent& event) override {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }

    [[nodiscard]] std::vector<AnalyticsEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<AnalyticsEvent> events_;
};

} // namespace Platform::Analytics::Testing
