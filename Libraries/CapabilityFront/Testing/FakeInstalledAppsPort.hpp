/*
 * Serves a fixed list of installed apps, or no list at all, and counts how often it was asked.
 */
#pragma once

#include <CapabilityFront/System/InstalledAppsPort.hpp>

#include <atomic>
#include <mutex>

namespace CapabilityFront {

/// Answers the list it holds, or none, and counts the reads.
class FakeInstalledAppsPort final : public InstalledAppsPort {
public:
    explicit FakeInstalledAppsPort(std::optional<std::vector<InstalledAppEntry>> apps = std::nullopt)
        : apps_(std::move(apps)) {}

    std::optional<std::vector<InstalledAppEntry>> installedApps() override {
        reads_.fetch_add(1);
        const std::lock_guard lock(mutex_);
        // An absent list and an empty one are different answers: the default gives `nullopt`,
        // while an empty vector says the list was read and held no apps.
        return apps_;
    }
    [[nodiscard]] int reads() const { return reads_.load(); }

private:
    std::mutex mutex_;
    std::optional<std::vector<InstalledAppEntry>> apps_;
    // Atomic, so `reads()` can look at it without taking `mutex_`.
    std::atomic<int> reads_{0};
};

} // namespace CapabilityFront
