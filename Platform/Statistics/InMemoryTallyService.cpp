/*
 * Keeps running totals per module behind two levels of locking. The service's mutex guards the map
 * of trackers, and each tracker's own mutex guards its counters. moduleStatistics creates a
 * tracker on first use and returns the same one afterwards, while counters only looks one up and
 * copies its totals.
 */
#include <Platform/Statistics/InMemoryTallyService.hpp>

#include <fmt/format.h>

namespace Platform::Statistics {

class InMemoryTallyService::Tracker final : public ScanningModuleTrackerType {
public:
    Tracker(ScanningModule module, LogKit::LogCategory category)
        : module_(std::move(module)), category_(std::move(category)) {}

    [[nodiscard]] const ScanningModule& module() const override { return module_; }

    void track(std::string_view counter, std::int64_t amount) override {
        std::int64_t total = 0;
        {
            std::lock_guard lock(mutex_);
            // A new counter starts at 0. The total is copied under the lock, so the log shows the
            // sum this call reached: 2 and then -1 log "+2 = 2" and "-1 = 1".
            total = counters_.try_emplace(std::string(counter), 0).first->second += amount;
        }
        LogKit::logDebug(category_,
                         [&] { return fmt::format("{} {} {:+} = {}", module_.description(), counter, amount, total); });
    }

    [[nodiscard]] std::map<std::string, std::int64_t> counters() const {
        std::lock_guard lock(mutex_);
        return counters_;
    }

private:
    const ScanningModule module_;
    const LogKit::LogCategory category_;
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::map<std::string, std::int64_t> counters_;
};

InMemoryTallyService::InMemoryTallyService() : category_("statistics") {}

InMemoryTallyService::InMemoryTallyService(std::shared_ptr<LogKit::LogKitType> writer)
    : category_("statistics", std::move(writer)) {}

std::shared_ptr<ScanningModuleTrackerType> InMemoryTallyService::moduleStatistics(const ScanningModule& module) {
    std::lock_guard lock(mutex_);
    // Inserts a null pointer for an unknown module; the reference lets it be filled in place.
    auto& tracker = trackers_[module];
    if (!tracker) {
        tracker = std::make_shared<Tracker>(module, category_);
    }
    return tracker;
}

std::map<std::string, std::int64_t> InMemoryTallyService::counters(const ScanningModule& module) const {
    std::shared_ptr<Tracker> tracker;
    {
        std::lock_guard lock(mutex_);
        const auto found = trackers_.find(module);
        if (found == trackers_.end()) {
            return {};
        }
        // Sharing ownership lets the service's mutex go before the tracker's is taken, so the two
        // are not held together.
        tracker = found->second;
    }
    return tracker->counters();
}

} // namespace Platform::Statistics
