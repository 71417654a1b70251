#pragma once

#include <Platform/Statistics/ScanningModuleTrackerType.hpp>

#include <memory>

namespace Platform::Statistics {

/// The host's statistics service. Calls may come from any thread.
class TallyServiceType {
public:
    virtual ~TallyServiceType() = default;

    /// The statistics of `module`; the same module gives the same counters.
    [[nodiscard]] virtual std::shared_ptr<ScanningModuleTrackerType> moduleStatistics(const ScanningModule& module) = 0;
};

} // namespace Platform::Statistics
