#pragma once

#include <Platform/Analytics/AnalyticsFDAStatusProviderType.hpp>
#include <Platform/Analytics/AnalyticsLaunchSourceProviderType.hpp>
#include <Platform/Analytics/AnalyticsProviderType.hpp>
#include <Platform/Analytics/AnalyticsRootAccessProviderType.hpp>
#include <Platform/Analytics/AnalyticsUserStatusProviderType.hpp>

#include <memory>

namespace Platform::Analytics {

/// The host's analytics on this platform: one sink for every event and no host-wide dimensions, since there is no
/// licence, disk-access or launch-source status to report here.
class LocalAnalyticsProvider final : public AnalyticsProviderType,
                                     public AnalyticsUserStatusProviderType,
                                     public AnalyticsRootAccessProviderType,
                                     public AnalyticsFDAStatusProviderType,
                                     public AnalyticsLaunchSourceProviderType {
public:
    /// Events go to a `LoggedAnalytics` over `LogKit::LogKit::shared()`.
    LocalAnalyticsProvider();
    explicit LocalAnalyticsProvider(std::shared_ptr<AnalyticsType> sink);

    [[nodiscard]] std::shared_ptr<AnalyticsType> analytics() const override { return sink_; }
    [[nodiscard]] std::optional<CustomDimension> userStatusDimension() const override { return std::nullopt; }
    [[nodiscard]] std::vector<CustomDimension> customDimensions() const override { return {}; }
    [[nodiscard]] std::optional<CustomDimension> rootAccessDimension() const override { return std::nullopt; }
    [[nodiscard]] std::optional<CustomDimension> fdaStatusDimension() const override { return std::nullopt; }
    [[nodiscard]] std::optional<CustomDimension> launchSourceDimension() const override { return std::nullopt; }

private:
    std::shared_ptr<AnalyticsType> sink_;
};

} // namespace Platform::Analytics
