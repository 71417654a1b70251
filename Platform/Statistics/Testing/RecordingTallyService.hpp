#pragma once

#include <Platform/Statistics/TallyServiceType.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Statistics::Testing {

/// Keeps every counter change of one module, in order.
class RecordingScanningModuleTracker final : public ScanningModuleTrackerType {
public:
    struct Entry {
        std::string counter;
        std::int64_t amount;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit RecordingScanningModuleTracker(ScanningModule module) : module_(std::move(module)) {}

    [[nodiscard]] const ScanningModule& module() const override { return module_; }
    void track(std::string_view counter, std::int64_t amount = 1) override {
        std::lock_guard lock(mutex_);
        entries_.push_back({std::string(counter), amount});
    }

    [[nodiscard]] std::vector<Entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    const ScanningModule module_;
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<Entry> entries_;
};

/// Keeps every module asked for, in order, and hands out one recording tracker per module.
class RecordingTallyService final : public TallyServiceType {
public:
    [[nodiscard]] std::shared_ptr<ScanningModuleTrackerType> moduleStatistics(const ScanningModule& module) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(module);
        return trackerLocked(module);
    }

    /// The tracker of `module`, made on first use; not counted as a request.
    [[nodiscard]] std::shared_ptr<RecordingScanningModuleTracker> tracker(const ScanningModule& module) {
        std::lock_guard lock(mutex_);
        return trackerLocked(module);
    }

    /// The modules `moduleStatistics` was asked for, in order.
    [[nodiscard]] std::vector<ScanningModule> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::shared_ptr<RecordingScanningModuleTracker> trackerLocked(const ScanningModule& module) {
        for (const auto& tracker : trackers_) {
            if (tracker->module() == module) {
                return tracker;
            }
        }
        return trackers_.emplace_back(std::make_shared<RecordingScanningModuleTracker>(module));
    }

    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<ScanningModule> requests_;
    // Guarded by mutex_.
    std::vector<std::shared_ptr<RecordingScanningModuleTracker>> trackers_;
};

} // namespace Platform::Statistics::Testing
