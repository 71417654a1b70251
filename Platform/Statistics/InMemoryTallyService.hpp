#pragma once

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/Statistics/TallyServiceType.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Platform::Statistics {

/// Keeps each module's counters in memory for the life of the process and writes each change at debug level to
/// the log category "statistics".
class InMemoryTallyService final : public TallyServiceType {
public:
    /// Writes through `LogKit::LogKit::shared()`.
    InMemoryTallyService();
    explicit InMemoryTallyService(std::shared_ptr<LogKit::LogKitType> writer);

    [[nodiscard]] std::shared_ptr<ScanningModuleTrackerType> moduleStatistics(const ScanningModule& module) override;

    /// The counters of `module` by name; empty for a module never asked for.
    [[nodiscard]] std::map<std::string, std::int64_t> counters(const ScanningModule& module) const;

private:
    class Tracker;

    LogKit::LogCategory category_;
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::unordered_map<ScanningModule, std::shared_ptr<Tracker>> trackers_;
};

} // namespace Platform::Statistics
