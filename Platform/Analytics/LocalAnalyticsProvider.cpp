#include <Platform/Analytics/LocalAnalyticsProvider.hpp>
#include <Platform/Analytics/LoggedAnalytics.hpp>

namespace Platform::Analytics {

LocalAnalyticsProvider::LocalAnalyticsProvider() : sink_(std::make_shared<LoggedAnalytics>()) {}

LocalAnalyticsProvider::LocalAnalyticsProvider(std::shared_ptr<AnalyticsType> sink) : sink_(std::move(sink)) {}

} // namespace Platform::Analytics
