#pragma once

#include <Platform/Analytics/CustomDimension.hpp>

#include <optional>

namespace Platform::Analytics {

class AnalyticsFDAStatusProviderType {
public:
    virtual ~AnalyticsFDAStatusProviderType() = default;

    /// Whether the app may read every file, as a dimension, when known.
    [[nodiscard]] virtual std::optional<CustomDimension> fdaStatusDimension() const = 0;
};

} // namespace Platform::Analytics
