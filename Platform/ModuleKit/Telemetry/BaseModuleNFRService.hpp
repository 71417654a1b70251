#pragma once

#include <Platform/ModuleKit/Module/ScanModuleIdentifier.hpp>
#include <Platform/ModuleKit/Telemetry/TimeTrackers.hpp>
#include <Platform/ModuleKit/Telemetry/TrackerTypes.hpp>
#include <Platform/NFRTelemetry/NFRTelemetryEvent.hpp>
#include <Platform/NFRTelemetry/SparrowickNFRServiceType.hpp>

#include <functional>
#include <memory>

namespace Platform::ModuleKit {

/// The generic scan telemetry of a host module: a "scan_start" event and a "scan_complete" event with the scan's
/// duration, found count and found megabytes. Every event it sends carries the module's identifier as its first
/// field (`kind`), whatever a subclass put there. Used on the main thread.
class BaseModuleNFRService : public ScanProcessNFRTrackerType {
public:
    /// `now`: seconds since 1970 for the events' time.
    BaseModuleNFRService(ScanModuleIdentifier module, std::shared_ptr<NFRTelemetry::SparrowickNFRServiceType> service,
                         std::function<double()> now = systemTime(),
                         std::shared_ptr<const Concurrency::Clock> clock = AnalyticsTimeTracker::defaultClock());

    [[nodiscard]] std::string_view moduleIdentifier() const { return telemetryIdentifier(module_); }

    void trackScanStarted() override;
    void trackScanCompleted(bool succeeded, std::int64_t foundCount, std::int64_t foundBytes) override;

    /// Sends `event` with the module's identifier as its kind.
    void send(NFRTelemetry::NFRTelemetryEvent event) const;

    [[nodiscard]] static std::function<double()> systemTime();

protected:
    /// The completion event before it is sent; subclasses adjust it.
    [[nodiscard]] virtual NFRTelemetry::NFRTelemetryEvent
    makeScanCompletionEvent(bool succeeded, std::int64_t foundCount, std::int64_t foundBytes, double duration) const;
    /// An event of this module at the current time, named `name`, status "ok".
    [[nodiscard]] NFRTelemetry::NFRTelemetryEvent makeEvent(std::string name) const;

private:
    ScanModuleIdentifier module_;
    std::shared_ptr<NFRTelemetry::SparrowickNFRServiceType> service_;
    std::function<double()> now_;
    NFRTimeTracker scanTracker_;
};

} // namespace Platform::ModuleKit
