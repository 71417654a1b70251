#pragma once

#include <Platform/Statistics/ScanningModule.hpp>

#include <cstdint>
#include <string_view>

namespace Platform::Statistics {

/// The statistics of one scanning module: named counters. Calls may come from any thread.
class ScanningModuleTrackerType {
public:
    virtual ~ScanningModuleTrackerType() = default;

    [[nodiscard]] virtual const ScanningModule& module() const = 0;
    /// Adds `amount` to the counter `counter` ("scans", "cleaned_items").
    virtual void track(std::string_view counter, std::int64_t amount = 1) = 0;
};

} // namespace Platform::Statistics
