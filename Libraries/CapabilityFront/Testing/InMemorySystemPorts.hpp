/*
 * Gives tests two ports whose answers live in memory and can be changed through set while code on
 * other threads asks for them. The disk space port copies its optional record in and out under a
 * mutex, while the switch is one atomic bool and needs no lock.
 */
#pragma once

#include <CapabilityFront/System/DiskSpacePort.hpp>
#include <CapabilityFront/System/ServerEnablementProviding.hpp>

#include <atomic>
#include <mutex>
#include <optional>

namespace CapabilityFront {

/// Answers the record it holds and counts the reads.
class InMemoryDiskSpacePort final : public DiskSpacePort {
public:
    explicit InMemoryDiskSpacePort(std::optional<AgentAbilitiesCore::DiskSpace> space = std::nullopt)
        : space_(std::move(space)) {}

    std::optional<AgentAbilitiesCore::DiskSpace> startupDiskSpace() override {
        // The count is atomic and sits outside the lock, so reads() needs no mutex, and a read
        // that answers nullopt counts too.
        reads_.fetch_add(1);
        const std::lock_guard lock(mutex_);
        return space_;
    }
    void set(std::optional<AgentAbilitiesCore::DiskSpace> space) {
        const std::lock_guard lock(mutex_);
        space_ = std::move(space);
    }
    [[nodiscard]] int reads() const { return reads_.load(); }

private:
    std::mutex mutex_;
    std::optional<AgentAbilitiesCore::DiskSpace> space_;
    std::atomic<int> reads_{0};
};

/// A switch a test flips.
class InMemoryServerEnablement final : public ServerEnablementProviding {
public:
    explicit InMemoryServerEnablement(bool enabled = true) : enabled_(enabled) {}
    bool isEnabled() override { return enabled_.load(); }
    void set(bool enabled) { enabled_.store(enabled); }

private:
    std::atomic<bool> enabled_;
};

} // namespace CapabilityFront
