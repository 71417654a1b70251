#pragma once

#include <Platform/Analytics/CustomDimension.hpp>

#include <optional>
#include <vector>

namespace Platform::Analytics {

class AnalyticsUserStatusProviderType {
public:
    virtual ~AnalyticsUserStatusProviderType() = default;

    /// The user's status (licence, trial) as a dimension, when known.
    [[nodiscard]] virtual std::optional<CustomDimension> userStatusDimension() const = 0;
    /// Further user dimensions, in the order events carry them.
    [[nodiscard]] virtual std::vector<CustomDimension> customDimensions() const = 0;
};

} // namespace Platform::Analytics
