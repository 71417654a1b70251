#include <Platform/ModuleKit/Telemetry/TimeTrackers.hpp>

#include <Platform/Analytics/CustomMetric.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/LogKit/LogCategory.hpp>

#include <cmath>

namespace Platform::ModuleKit {

std::shared_ptr<const Concurrency::Clock> AnalyticsTimeTracker::defaultClock() {
    return Concurrency::ContinuousClock::shared();
}

AnalyticsTimeTracker::AnalyticsTimeTracker(std::string name, std::shared_ptr<const Concurrency::Clock> clock)
    : name_(std::move(name)), clock_(std::move(clock)) {}

void AnalyticsTimeTracker::startTracking() {
    start_ = clock_->now();
}

std::optional<Analytics::KeyValueType> AnalyticsTimeTracker::stopTracking(const char* file, int line) const {
    if (!start_) {
        static const LogKit::LogCategory category("analytics");
        LogKit::logDebug(category,
                         [&] { return name_ + ": stopped without a start at " + file + ":" + std::to_string(line); });
        return std::nullopt;
    }
    const double seconds = (clock_->now() - *start_).toSeconds();
    return Analytics::CustomMetric::time(static_cast<std::int64_t>(std::floor(std::max(seconds, 0.0))));
}

NFRTimeTracker::NFRTimeTracker(std::string name, std::shared_ptr<const Concurrency::Clock> clock)
    : name_(std::move(name)), clock_(std::move(clock)) {}

void NFRTimeTracker::start() {
    start_ = clock_->now();
}

std::optional<double> NFRTimeTracker::elapsed() const {
    if (!start_) {
        return std::nullopt;
    }
    return std::max((clock_->now() - *start_).toSeconds(), 0.0);
}

std::optional<double> NFRTimeTracker::stop() {
    auto seconds = elapsed();
    start_.reset();
    return seconds;
}

} // namespace Platform::ModuleKit
