#pragma once

#include <Platform/Analytics/AnalyticsFDAStatusProviderType.hpp>
#include <Platform/Analytics/AnalyticsLaunchSourceProviderType.hpp>
#include <Platform/Analytics/AnalyticsProviderType.hpp>
#include <Platform/Analytics/AnalyticsRootAccessProviderType.hpp>
#include <Platform/Analytics/AnalyticsUserStatusProviderType.hpp>
#include <Platform/Analytics/Testing/RecordingAnalytics.hpp>

#include <memory>

namespace Platform::Analytics::Testing {

/// All five providers in one, as the host hands them over: a recording sink and the dimensions a test sets.
/// Set the dimensions before handing the provider on; they are not guarded.
class StubAnalyticsProvider final : public AnalyticsProviderType,
                                    public AnalyticsUserStatusProviderType,
                                    public AnalyticsRootAccessProviderType,
                                    public AnalyticsFDAStatusProviderType,
                                    public AnalyticsLaunchSourceProviderType {
public:
    std::shared_ptr<RecordingAnalytics> recorder = std::make_shared<RecordingAnalytics>();
    std::optional<CustomDimension> userStatus;
    std::vector<CustomDimension> userDimensions;
    std::optional<CustomDimension> rootAccess;
    std::optional<CustomDimension> fdaStatus;
    std::optional<CustomDimension> launchSource;

    [[nodiscard]] std::shared_ptr<AnalyticsType> analytics() const override { return recorder; }
    [[nodiscard]] std::optional<CustomDimension> userStatusDimension() const override { return userStatus; }
    [[nodiscard]] std::vector<CustomDimension> customDimensions() const override { return userDimensions; }
    [[nodiscard]] std::optional<CustomDimension> rootAccessDimension() const override { return rootAccess; }
    [[nodiscard]] std::optional<CustomDimension> fdaStatusDimension() const override { return fdaStatus; }
    [[nodiscard]] std::optional<CustomDimension> launchSourceDimension() const override { return launchSource; }
};

} // namespace Platform::Analytics::Testing
