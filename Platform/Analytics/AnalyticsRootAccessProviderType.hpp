#pragma once

#include <Platform/Analytics/CustomDimension.hpp>

#include <optional>

namespace Platform::Analytics {

class AnalyticsRootAccessProviderType {
public:
    virtual ~AnalyticsRootAccessProviderType() = default;

    /// Whether the app has administrator rights, as a dimension, when known.
    [[nodiscard]] virtual std::optional<CustomDimension> rootAccessDimension() const = 0;
};

} // namespace Platform::Analytics
