#pragma once

#include <Platform/Analytics/KeyValueType.hpp>
#include <Platform/Concurrency/Clock.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Platform::ModuleKit {

/// Times one span of a module's work (a scan, a cleanup) for an analytics event. Used on one thread.
class AnalyticsTimeTracker {
public:
    explicit AnalyticsTimeTracker(std::string name, std::shared_ptr<const Concurrency::Clock> clock = defaultClock());

    [[nodiscard]] const std::string& name() const { return name_; }
    /// Starts anew, dropping a span in progress.
    void startTracking();
    /// The elapsed whole seconds as the `time` metric entry; none when tracking was not started. `file` and `line`
    /// name the caller in the debug line written for a stop without a start. Tracking goes on until `reset()`.
    [[nodiscard]] std::optional<Analytics::KeyValueType> stopTracking(const char* file = __builtin_FILE(),
                                                                      int line = __builtin_LINE()) const;
    void reset() { start_.reset(); }

    [[nodiscard]] static std::shared_ptr<const Concurrency::Clock> defaultClock();

private:
    std::string name_;
    std::shared_ptr<const Concurrency::Clock> clock_;
    std::optional<Concurrency::Clock::Instant> start_;
};

/// Times one span of work for a non-functional telemetry event, in seconds. Used on one thread.
class NFRTimeTracker {
public:
    explicit NFRTimeTracker(std::string name,
                            std::shared_ptr<const Concurrency::Clock> clock = AnalyticsTimeTracker::defaultClock());

    [[nodiscard]] const std::string& name() const { return name_; }
    void start();
    [[nodiscard]] bool isRunning() const { return start_.has_value(); }
    /// The seconds since `start()` and the end of the span; none when it was not started.
    [[nodiscard]] std::optional<double> stop();
    /// The seconds so far, the span going on; none when it was not started.
    [[nodiscard]] std::optional<double> elapsed() const;

private:
    std::string name_;
    std::shared_ptr<const Concurrency::Clock> clock_;
    std::optional<Concurrency::Clock::Instant> start_;
};

} // namespace Platform::ModuleKit
