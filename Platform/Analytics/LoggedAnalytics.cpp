#include <Platform/Analytics/LoggedAnalytics.hpp>

namespace Platform::Analytics {

LoggedAnalytics::LoggedAnalytics() : category_("analytics") {}

LoggedAnalytics::LoggedAnalytics(std::shared_ptr<LogKit::LogKitType> writer)
    : category_("analytics", std::move(writer)) {}

void LoggedAnalytics::send(const AnalyticsEvent& event) {
    LogKit::logDebug(category_, [&] { return describe(event); });
}

} // namespace Platform::Analytics
