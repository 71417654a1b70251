#pragma once

#include <Platform/Analytics/CustomDimension.hpp>

#include <optional>

namespace Platform::Analytics {

class AnalyticsLaunchSourceProviderType {
public:
    virtual ~AnalyticsLaunchSourceProviderType() = default;

    /// What launched the app, as a dimension, when known.
    [[nodiscard]] virtual std::optional<CustomDimension> launchSourceDimension() const = 0;
};

} // namespace Platform::Analytics
