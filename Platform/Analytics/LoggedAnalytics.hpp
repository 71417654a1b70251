#pragma once

#include <Platform/Analytics/AnalyticsType.hpp>
#include <Platform/LogKit/LogCategory.hpp>

#include <memory>

namespace Platform::Analytics {

/// Writes each event at debug level to the log category "analytics"; nothing leaves the machine.
class LoggedAnalytics final : public AnalyticsType {
public:
    /// Writes through `LogKit::LogKit::shared()`.
    LoggedAnalytics();
    explicit LoggedAnalytics(std::shared_ptr<LogKit::LogKitType> writer);

    void send(const AnalyticsEvent& event) override;

private:
    LogKit::LogCategory category_;
};

} // namespace Platform::Analytics
