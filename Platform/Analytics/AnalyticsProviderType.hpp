#pragma once

#include <Platform/Analytics/AnalyticsType.hpp>

#include <memory>

namespace Platform::Analytics {

/// Gives the analytics sink.
class AnalyticsProviderType {
public:
    virtual ~AnalyticsProviderType() = default;

    [[nodiscard]] virtual std::shared_ptr<AnalyticsType> analytics() const = 0;
};

} // namespace Platform::Analytics
