#pragma once

#include <optional>
#include <string>

namespace Platform::Statistics {

/// What a module controller reports about the root of its results: the root after a clean, and the cleaning
/// category the root is counted under, when it has one.
template <typename Root> class ModuleControllerStatisticsTrackerType {
public:
    virtual ~ModuleControllerStatisticsTrackerType() = default;

    virtual void trackCleaned(const Root& root) = 0;
    [[nodiscard]] virtual std::optional<std::string> cleaningCategory(const Root& root) const = 0;
};

} // namespace Platform::Statistics
