/*
 * Stores a copy of each sent event under a mutex and hands out copies of the whole list, so a test
 * can compare them while senders still run.
 */
#pragma once

#include <Platform/NFRTelemetry/SparrowickNFRServiceType.hpp>

#include <mutex>
#include <vector>

namespace Platform::NFRTelemetry::Testing {

/// Keeps every event sent, in order.
class RecordingNFRService final : public SparrowickNFRServiceType {
public:
    void send(const NFRTelemetryEvent& event) override {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }

    [[nodiscard]] std::vector<NFRTelemetryEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    // Mutable so that the const reader can lock it.
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<NFRTelemetryEvent> events_;
};

} // namespace Platform::NFRTelemetry::Testing
